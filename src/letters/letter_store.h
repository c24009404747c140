#pragma once
// The user's letters: rows of LETTER.DBF, each a description and the
// letter's body as RTF text in a memo field.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "layout/layout_files.h"

namespace xbase {
class Table;
}

namespace vm {

inline constexpr int kLetterDescriptionLength = 50;

struct Letter {
    QString description = QStringLiteral("{untitled}");
    QByteArray rtf;  // the body as stored

    bool operator==(const Letter&) const = default;
};

// The body as it is stored: RTF text whose length (with its final line
// break) comes to a multiple of four gets one space after its last
// character, as the letters stored by earlier releases have it.
QByteArray storedLetterBody(QByteArray rtf);

class LetterStore {
public:
    explicit LetterStore(xbase::Table& table);

    struct Entry {
        std::uint32_t recNo;
        QString description;
    };
    // The letters not deleted, in record order.
    std::vector<Entry> entries() const;
    // The first letter of that description, without regard to case.
    std::optional<Entry> find(const QString& description) const;
    // The row's description and body; nothing when the row is gone.
    std::optional<Letter> letter(std::uint32_t recNo) const;

    // Appends (no recNo) or rewrites the row; it stays current.
    StoreOutcome save(std::optional<std::uint32_t> recNo, const Letter& letter);
    StoreOutcome remove(std::uint32_t recNo);
    // A new row "Clone of " + the description with the same body.
    StoreOutcome clone(std::uint32_t recNo, std::uint32_t* cloneRecNo = nullptr);

private:
    xbase::Table& table_;
};

}  // namespace vm
