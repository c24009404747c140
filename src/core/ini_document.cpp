#include "ini_document.h"

#include <QStringDecoder>

#include <algorithm>
#include <string>

#include "xbase/codepage.h"

namespace vm {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Files written by Windows programs are in the ANSI code page; ours are UTF-8.
// Deciding line by line keeps a file that holds both readable.
QString decodeLine(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    const auto& ansi = xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
    return QString::fromStdString(ansi.toUtf8(std::string_view(bytes.data(), bytes.size())));
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QString decodeValue(const QString& raw) {
    QString value = raw.trimmed();
    if (value.size() >= 2 && value.front() == QLatin1Char('"') &&
        value.back() == QLatin1Char('"')) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

}  // namespace

IniDocument::Line IniDocument::classify(QString text) {
    Line line;
    const QString trimmed = text.trimmed();
    line.text = std::move(text);
    if (trimmed.isEmpty()) return line;
    const QChar first = trimmed.front();
    if (first == QLatin1Char(';') || first == QLatin1Char('#')) return line;
    if (first == QLatin1Char('[')) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close < 0) return line;
        line.kind = Kind::Section;
        line.name = trimmed.mid(1, close - 1).trimmed();
        return line;
    }
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0) return line;
    QString key = trimmed.left(equals).trimmed();
    if (key.isEmpty()) return line;
    line.kind = Kind::Key;
    line.name = std::move(key);
    line.value = decodeValue(trimmed.mid(equals + 1));
    return line;
}

IniDocument IniDocument::parse(const QByteArray& bytes) {
    IniDocument doc;
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r')) line.chop(1);
        doc.lines_.push_back(classify(decodeLine(line)));
    }
    return doc;
}

QByteArray IniDocument::toBytes() const {
    QByteArray out;
    for (const Line& line : lines_) {
        out += line.text.toUtf8();
        out += "\r\n";
    }
    return out;
}

QStringList IniDocument::sections() const {
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind != Kind::Section) continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const QString& n) { return sameName(n, line.name); });
        if (!seen) names.append(line.name);
    }
    return names;
}

QStringList IniDocument::keys(const QString& section) const {
    QStringList names;
    const std::size_t header = findSection(section);
    if (header == npos) return names;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::Key) continue;
        const bool seen = std::any_of(names.begin(), names.end(), [&](const QString& n) {
            return sameName(n, lines_[i].name);
        });
        if (!seen) names.append(lines_[i].name);
    }
    return names;
}

bool IniDocument::hasSection(const QString& section) const {
    return findSection(section) != npos;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const std::size_t header = findSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t at = findKey(header, key);
    if (at == npos) return std::nullopt;
    return lines_[at].value;
}

// Blanks around a value are not part of it when read, and a value in double
// quotes loses them; quoting such values keeps them as they were given.
QString IniDocument::encodeValue(const QString& value) {
    if (value.isEmpty()) return value;
    const bool blankEnds = value.front().isSpace() || value.back().isSpace();
    const bool quoted =
        value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"');
    if (blankEnds || quoted) return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool IniDocument::refuse(const QString& why) {
    if (error_.isEmpty()) error_ = why;
    return false;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    if (section.isEmpty() || section != section.trimmed() || hasLineBreak(section) ||
        section.contains(QLatin1Char(']'))) {
        return refuse(QStringLiteral("The section name \"%1\" cannot be written.").arg(section));
    }
    const bool badStart =
        !key.isEmpty() && (key.front() == QLatin1Char(';') || key.front() == QLatin1Char('#') ||
                           key.front() == QLatin1Char('['));
    if (key.isEmpty() || key != key.trimmed() || hasLineBreak(key) ||
        key.contains(QLatin1Char('=')) || badStart) {
        return refuse(QStringLiteral("The key \"%1\" cannot be written.").arg(key));
    }
    if (hasLineBreak(value)) {
        return refuse(QStringLiteral("The value of %1 holds a line break.").arg(key));
    }

    std::size_t header = findSection(section);
    if (header == npos) {
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty()) lines_.push_back(Line{});
        lines_.push_back(classify(QLatin1Char('[') + section + QLatin1Char(']')));
        lines_.push_back(classify(key + QLatin1Char('=') + encodeValue(value)));
        return true;
    }
    const std::size_t at = findKey(header, key);
    if (at != npos) {
        // The spelling found in the file stays.
        lines_[at] = classify(lines_[at].name + QLatin1Char('=') + encodeValue(value));
        return true;
    }
    // After the last key, so blank lines and comments ending the section
    // stay between it and the next one.
    std::size_t insertAt = header + 1;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key) insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  classify(key + QLatin1Char('=') + encodeValue(value)));
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    const std::size_t header = findSection(section);
    if (header == npos) return false;
    const std::size_t at = findKey(header, key);
    if (at == npos) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool IniDocument::removeSection(const QString& section) {
    const std::size_t header = findSection(section);
    if (header == npos) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
    return true;
}

std::size_t IniDocument::findSection(const QString& section) const {
    if (section.isEmpty()) return npos;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) return i;
    }
    return npos;
}

std::size_t IniDocument::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

std::size_t IniDocument::findKey(std::size_t header, const QString& key) const {
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) return i;
    }
    return npos;
}

}  // namespace vm
