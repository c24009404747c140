#include "ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vm {

IniFile::IniFile(QString path) : path_(std::move(path)) {
    reload();
}

bool IniFile::reload() {
    IniDocument doc;
    const bool ok = readInto(doc);
    doc_ = std::move(doc);
    return ok;
}

bool IniFile::readInto(IniDocument& doc) {
    error_.clear();
    doc = IniDocument();
    if (!QFileInfo::exists(path_)) return true;
    // A FIFO or a device would hold the open up; only files are read.
    if (!QFileInfo(path_).isFile()) {
        error_ = QStringLiteral("not a regular file");
        return false;
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error_ = file.errorString();
        return false;
    }
    doc = IniDocument::parse(bytes);
    return true;
}

bool IniFile::writeOut(const IniDocument& doc) {
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }
    const QByteArray bytes = doc.toBytes();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

bool IniFile::update(const std::function<void(IniDocument&)>& edit) {
    // Built on what the disk holds now; an unreadable file is left alone
    // rather than replaced by our few keys.
    IniDocument fresh;
    if (!readInto(fresh)) return false;
    const QByteArray before = fresh.toBytes();
    edit(fresh);
    if (!fresh.error().isEmpty()) {
        error_ = fresh.error();
        return false;
    }
    // Nothing changed: the disk already holds it.
    if (fresh.toBytes() != before && !writeOut(fresh)) return false;
    doc_ = std::move(fresh);
    error_.clear();
    return true;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
    return doc_.value(section, key).value_or(fallback);
}

std::optional<int> IniFile::parseInteger(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    if (t.size() > 2 && t[0] == QLatin1Char('0') &&
        (t[1] == QLatin1Char('x') || t[1] == QLatin1Char('X'))) {
        const QString digits = t.mid(2);
        // Up to eight hex digits, as a 32-bit pattern (0xFFFFFFFF is -1).
        if (digits.size() > 8 || digits.front() == QLatin1Char('+') ||
            digits.front() == QLatin1Char('-')) {
            return std::nullopt;
        }
        const uint bits = digits.toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        return static_cast<int>(bits);
    }
    const int value = t.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
    const auto text = doc_.value(section, key);
    if (!text) return fallback;
    return parseInteger(*text).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    const auto text = doc_.value(section, key);
    if (!text) return fallback;
    const auto number = parseInteger(*text);
    return number ? *number != 0 : fallback;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    return update([&](IniDocument& doc) { doc.setValue(section, key, value); });
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::removeKey(const QString& section, const QString& key) {
    return update([&](IniDocument& doc) { doc.removeKey(section, key); });
}

}  // namespace vm
