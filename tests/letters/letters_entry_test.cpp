// The Letters command: the Print Letters window over the data root's letter
// table, and nothing at all without records or with a letter table that
// cannot be opened.
#include "letters/letters_entry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/system_tables.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "labels/address_table_fixture.h"
#include "letters/letter_store.h"
#include "xbase/table.h"

using namespace vm;

namespace {

// Tests call showLetters with a data root that populateDataRoot fills in a temporary folder, a
// message script and a scripted runner that receives any window opened. The first test stores two
// letters in the root's letter table and reads the window's grid and whether its filter choice is
// enabled. The second shows that an empty address table, a null one, or a LETTER.DBF overwritten
// with stray bytes opens nothing, and that only the last of these shows a message.
struct Home {
    QTemporaryDir dir;
    DataRoot root{dir.path()};
    MessageScript messages{true};
    Home() { EXPECT_TRUE(populateDataRoot(root)); }
};

}  // namespace

TEST(LettersEntry, TheWindowListsTheStoredLettersAndOffersTheFilterWhenOneIsSet) {
    Home home;
    {
        // The scope ends this handle on the letter table before showLetters opens the table again.
        std::optional<xbase::Table> table;
        ASSERT_TRUE(openSystemTable(home.root, SystemTable::Letter, table));
        LetterStore store(*table);
        store.save(std::nullopt, Letter{QStringLiteral("Welcome"), "{\\rtf1 Hi}"});
        store.save(std::nullopt, Letter{QStringLiteral("Reminder"), "{\\rtf1 Hello}"});
    }
    std::optional<xbase::Table> addresses = test::addressTable(home.dir, {"Cole", "Dunn"});
    ASSERT_TRUE(addresses);
    test::ScriptedRunner runner;
    QStringList listed;
    bool filterOffered = false;
    runner.steps = {[&](QDialog& window) {
        auto* grid = test::child<QTableWidget>(window, "LetterGrid");
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 0)->text();
        // Enabled because showLetters was passed true.
        filterOffered = test::child<QRadioButton>(window, "rbQFilter")->isEnabled();
        return false;
    }};
    showLetters(home.root, &*addresses, true, nullptr);
    EXPECT_EQ(QStringList{"vm::TvLLetters"}, runner.opened);
    // In record order, not by description.
    EXPECT_EQ((QStringList{"Welcome", "Reminder"}), listed);
    EXPECT_TRUE(filterOffered);
    EXPECT_TRUE(home.messages.texts().isEmpty());
}

TEST(LettersEntry, NothingOpensWithoutRecordsOrWithALetterTableThatDoesNotOpen) {
    Home home;
    test::ScriptedRunner runner;
    std::optional<xbase::Table> empty = test::addressTable(home.dir, {});
    ASSERT_TRUE(empty);
    showLetters(home.root, &*empty, false, nullptr);
    // A null address table opens nothing either.
    showLetters(home.root, nullptr, false, nullptr);
    EXPECT_TRUE(runner.opened.isEmpty());
    EXPECT_TRUE(home.messages.texts().isEmpty());

    QTemporaryDir other;
    // Addresses in another folder, so the broken letter table in the root is the only thing that
    // keeps the window from opening.
    std::optional<xbase::Table> addresses = test::addressTable(other, {"Cole"});
    ASSERT_TRUE(addresses);
    QFile letters(QDir(home.root.sysdataDir()).filePath(QStringLiteral("LETTER.DBF")));
    ASSERT_TRUE(letters.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Forty bytes of 'j' replace the table, so it cannot be opened as a table.
    letters.write(QByteArray(40, 'j'));
    letters.close();
    showLetters(home.root, &*addresses, false, nullptr);
    EXPECT_TRUE(runner.opened.isEmpty());
    // The failure is told with one message and no window opens.
    EXPECT_EQ(QStringList{"Unable to Open or Create LETTER.DBF"}, home.messages.texts());
}
