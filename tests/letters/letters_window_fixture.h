#pragma once
// A letter table and an address file in one folder, and a letter editor
// that answers in the user's place, for the tests of the Print Letters
// window and what it runs.

#include <QByteArray>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "core/system_tables.h"
#include "labels/address_table_fixture.h"
#include "letters/letter_editor.h"
#include "letters/letter_store.h"
#include "xbase/table.h"

namespace vm::test {

// Records what it was opened on; keeps the edit or cancels it, having set
// the description and body given.
class FakeLetterEditor : public LetterEditor {
public:
    bool edit(Letter& letter, bool isNew) override {
        opened.push_back({letter, isNew});
        if (!keep) return false;
        if (description) letter.description = *description;
        if (body) letter.rtf = *body;
        return true;
    }
    std::vector<std::pair<Letter, bool>> opened;
    bool keep = true;
    std::optional<QString> description;
    std::optional<QByteArray> body;
};

// "Dear [First] [Last]," on the first page and "Page two" on a second.
inline QByteArray twoPageLetter() {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 Dear [First] [Last],\\par"
           "\\page Page two\\par}";
}

inline QByteArray onePageLetter() {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 Dear [First] [Last],\\par}";
}

struct LetterTables {
    QTemporaryDir dir;
    std::optional<xbase::Table> letters;
    std::optional<LetterStore> store;
    std::optional<xbase::Table> addresses;

    // Addresses by last name; each first name is the last one's first letter
    // doubled ("Cole" is "CC Cole").
    explicit LetterTables(const QStringList& lastNames = {"Baker", "Cole", "Dunn"}) {
        letters.emplace(
            xbase::Table::create(dir.filePath(QStringLiteral("LETTER.DBF")).toStdString(),
                                 systemTable(SystemTable::Letter).fields));
        store.emplace(*letters);
        addresses = addressTable(dir, lastNames);
        for (const QString& name : lastNames) {
            addresses->go(recordOf(*addresses, name));
            addresses->setString("FNAME", QString(2, name.front()).toStdString());
            addresses->commit();
        }
        addresses->first();
    }

    std::uint32_t addLetter(const QString& description, const QByteArray& body) {
        store->save(std::nullopt, Letter{description, body});
        return store->entries().back().recNo;
    }
    void flagDeleted(const QString& lastName) {
        addresses->go(recordOf(*addresses, lastName));
        addresses->setLogical(addresses->requireField("ISDEL"), true);
        addresses->commit();
    }
};

}  // namespace vm::test
