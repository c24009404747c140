#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/ini_document.h"

namespace vm {

// A settings file on disk. The file is read when the object is made (a
// missing file reads as empty) and every change goes to disk at once: the
// file is read again, changed and written to a temporary file that replaces
// it, so a crash leaves the old file or the new one and a change made
// meanwhile through another object is not lost. Lines end with CR LF.
// A change that cannot be written leaves file and object as they were and
// returns false, with errorString() saying why.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    // Reads the file again; false (the object then empty) when it exists and
    // cannot be read.
    bool reload();

    const IniDocument& document() const { return doc_; }
    QStringList sections() const { return doc_.sections(); }
    QStringList keys(const QString& section) const { return doc_.keys(section); }
    bool hasSection(const QString& section) const { return doc_.hasSection(section); }
    std::optional<QString> value(const QString& section, const QString& key) const {
        return doc_.value(section, key);
    }

    // A missing key gives the default; a present one its text, even empty.
    QString readString(const QString& section, const QString& key,
                       const QString& fallback = {}) const;
    // Decimal, or hexadecimal after 0x or 0X; a missing key or a value that
    // is no such number gives the default.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // True exactly when the value is a non-zero integer; a missing key or a
    // value that is no number gives the default.
    bool readBool(const QString& section, const QString& key, bool fallback) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    // "1" or "0".
    bool writeBool(const QString& section, const QString& key, bool value);
    // True also when the key was not there.
    bool removeKey(const QString& section, const QString& key);
    // Several changes written together. A change the document refuses
    // cancels all of them.
    bool update(const std::function<void(IniDocument&)>& edit);

    // The reason of the last failed read or write; empty after a success.
    const QString& errorString() const { return error_; }

    // The integer reading rule on its own.
    static std::optional<int> parseInteger(const QString& text);

private:
    // Reads the file into `doc`; false when it exists and cannot be read.
    bool readInto(IniDocument& doc);
    bool writeOut(const IniDocument& doc);

    QString path_;
    IniDocument doc_;
    QString error_;
};

}  // namespace vm
