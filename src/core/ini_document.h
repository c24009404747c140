#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vm {

// The text of a Windows-style INI file held in memory. Section and key names
// compare without regard to letter case; every line that is not a key of
// ours (comments, blank lines, lines without "=", keys before the first
// section) is kept where it was, so a file edited by hand survives our
// writes. When a section or a key appears twice, the first one counts.
class IniDocument {
public:
    IniDocument() = default;

    // Lines end with CR LF or LF alone. Each line is read as UTF-8, or as
    // Windows-1252 when it is not valid UTF-8; a leading UTF-8 byte-order
    // mark is dropped. Never fails: whatever cannot be read as a section or
    // a key is kept as an unknown line.
    static IniDocument parse(const QByteArray& bytes);
    // UTF-8, every line ended with CR LF.
    QByteArray toBytes() const;

    bool isEmpty() const { return lines_.empty(); }
    QStringList sections() const;
    // The keys of the first section of that name, in file order, first
    // spelling of each.
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;
    // The value as written, blanks around it removed; a value enclosed in
    // double quotes loses them (how leading and trailing blanks are kept).
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Sets or adds a key. A new key goes after the section's last key, a new
    // section at the end of the file. Names with line breaks, "=" in a key,
    // "]" in a section name, and values with line breaks cannot be written:
    // that change is not made and error() says why.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Removes the key's line; false when there was none.
    bool removeKey(const QString& section, const QString& key);
    // Removes the section's header and everything up to the next section.
    bool removeSection(const QString& section);

    // Why the first refused change was refused; empty while none was.
    const QString& error() const { return error_; }

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QString text;  // as read or as we wrote it
        Kind kind = Kind::Other;
        QString name;  // section name or key
        QString value;
    };

    static Line classify(QString text);
    static QString encodeValue(const QString& value);
    bool refuse(const QString& why);

    // Index of the first header of `section`, or npos.
    std::size_t findSection(const QString& section) const;
    // One past the last line of the section whose header is at `header`.
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findKey(std::size_t header, const QString& key) const;

    std::vector<Line> lines_;
    QString error_;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

}  // namespace vm
