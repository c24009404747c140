// The Check and Repair Duplicates window driven as the user would: a check
// run from the setup panel, then the grid's delete, tag and edit, and the
// entry from the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/settings.h"
#include "design/scripted_runner.h"
#include "labels/address_table_fixture.h"
#include "maintenance/duplicates/dup_check_dialog.h"
#include "maintenance/duplicates/dup_check_entry.h"
#include "maintenance/duplicates/dup_grid_model.h"
#include "xbase/table.h"

namespace vm {
namespace {

// Finds a child by object name, records a test failure naming it when it is absent, and then
// returns nullptr.
template <typename W>
W* child(QWidget& window, const char* name) {
    W* found = window.findChild<W*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Compares the whole button text, so callers pass the caption with its '&' mnemonic.
void chooseKind(TDupCheck& dialog, const char* caption) {
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        if (radio->text() == QLatin1String(caption)) radio->click();
    }
}

// Four records: Smith John, Smith John, Jones Ann and Smith Jane. All share zip 12345, and only
// record 3 lives on Elm St rather than Oak Ave.
class DupCheckWindow : public testing::Test {
protected:
    void SetUp() override {
        table_ = test::addressTable(dir_, {"Smith", "Smith", "Jones", "Smith"});
        ASSERT_TRUE(table_);
        const char* first[] = {"John", "John", "Ann", "Jane"};
        for (std::uint32_t r = 1; r <= 4; ++r) {
            table_->go(r);
            table_->setString("FNAME", first[r - 1]);
            table_->setString("STREET", r == 3 ? "12 Elm St" : "12 Oak Ave");
            table_->setString("ZIP", "12345");
            table_->commit();
        }
    }
    // Moves the current record to r as a side effect.
    std::string lastName(std::uint32_t r) {
        table_->go(r);
        return table_->getString("LNAME");
    }

    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
    // Records each message shown and gives back the answers queued with answer(), in order.
    MessageScript messages_;
};

TEST_F(DupCheckWindow, SetupShowsOnlyTheStreetCharactersForTheStreetCheck) {
    TDupCheck dialog(*table_, nullptr, QStringLiteral("ID1"));
    dialog.show();
    auto* chars = child<QSpinBox>(dialog, "AddressChars");
    // The street length starts at 30 but stays hidden until the street check is chosen, as do
    // Cancel and the grid.
    EXPECT_EQ(chars->value(), 30);
    EXPECT_FALSE(chars->isVisible());
    EXPECT_FALSE(child<QPushButton>(dialog, "Cancelbutton")->isVisible());
    EXPECT_FALSE(child<QTableView>(dialog, "ChkDupsGrid")->isVisible());
    chooseKind(dialog, "&Street Address");
    EXPECT_TRUE(chars->isVisible());
}

TEST_F(DupCheckWindow, CountsPairsForEachKind) {
    const std::vector<std::tuple<const char*, int, const char*, int>> cases = {
        {"&Last + First", 30, "Found 1 possible duplicates", 2},
        {"Last + &First Initial", 30, "Found 2 possible duplicates", 3},
        {"&Street Address", 3, "Found 3 possible duplicates", 4},
        {"&Street Address", 30, "Found 2 possible duplicates", 3},
    };
    // Last + First pairs records 1 and 2 (1 pair, 2 rows). The initial key SMITHJ joins records 1,
    // 2 and 4 (2 pairs, 3 rows). Three street characters "12 " join all four (3 pairs, 4 rows).
    // The full "12 Oak Ave" joins 1, 2 and 4 (2 pairs, 3 rows).
    for (const auto& [kind, chars, text, rows] : cases) {
        SCOPED_TRACE(kind);
        TDupCheck dialog(*table_, nullptr, QStringLiteral("ID1"));
        dialog.show();
        chooseKind(dialog, kind);
        child<QSpinBox>(dialog, "AddressChars")->setValue(chars);
        child<QPushButton>(dialog, "CheckitButton")->click();
        EXPECT_EQ(child<QLabel>(dialog, "LabelCount")->text(), QLatin1String(text));
        EXPECT_EQ(dialog.state(), TDupCheck::State::Done);
        EXPECT_TRUE(child<QTableView>(dialog, "ChkDupsGrid")->isVisible());
        EXPECT_EQ(dialog.model()->rowCount(), rows);
        EXPECT_FALSE(child<QWidget>(dialog, "SetupPanel")->isVisible());
    }
}

TEST_F(DupCheckWindow, NoPairsShowOnlyTheCount) {
    // With record 2 renamed Joe, no two records share last and first name.
    table_->go(2);
    table_->setString("FNAME", "Joe");
    table_->commit();
    TDupCheck dialog(*table_, nullptr, QStringLiteral("ID1"));
    dialog.show();
    child<QPushButton>(dialog, "CheckitButton")->click();
    EXPECT_EQ(child<QLabel>(dialog, "LabelCount")->text(), "Found 0 possible duplicates");
    // With no pair, the grid stays hidden and the Return button is shown.
    EXPECT_FALSE(child<QTableView>(dialog, "ChkDupsGrid")->isVisible());
    EXPECT_TRUE(child<QPushButton>(dialog, "ReturnButton")->isVisible());
}

TEST_F(DupCheckWindow, DeleteTagAndEditInTheGrid) {
    TDupCheck dialog(*table_, nullptr, QStringLiteral("ID1"));
    dialog.show();
    child<QPushButton>(dialog, "CheckitButton")->click();
    DupGridModel& model = *dialog.model();
    // The default check pairs records 1 and 2, so row 0 is record 1.
    ASSERT_EQ(model.rowCount(), 2);
    auto* grid = child<QTableView>(dialog, "ChkDupsGrid");

    // An edit is written by Save, and Undo takes one back.
    const int lastColumn = model.columnOf(QStringLiteral("LNAME"));
    grid->setCurrentIndex(model.index(0, lastColumn));
    // The edit changes only the model; Save writes it to record 1.
    model.setData(model.index(0, lastColumn), QStringLiteral("Smyth"), Qt::EditRole);
    child<QPushButton>(dialog, "SaveButton")->click();
    EXPECT_EQ(lastName(1), "Smyth");
    model.setData(model.index(0, lastColumn), QStringLiteral("Smath"), Qt::EditRole);
    // Undo discards the pending "Smath", so both the record and the grid show "Smyth" again.
    child<QPushButton>(dialog, "UndoButton")->click();
    EXPECT_EQ(lastName(1), "Smyth");
    EXPECT_EQ(model.data(model.index(0, lastColumn), Qt::DisplayRole).toString(), "Smyth");

    // A value the field cannot hold is refused with a message; nothing is written.
    model.setData(model.index(0, lastColumn), QString(40, QLatin1Char('x')), Qt::EditRole);
    // Forty characters do not fit LNAME, so Save shows an error and the record keeps "Smyth"; Undo
    // then clears the pending value.
    child<QPushButton>(dialog, "SaveButton")->click();
    EXPECT_EQ(messages_.shown().back().kind, MessageKind::Error);
    EXPECT_EQ(lastName(1), "Smyth");
    child<QPushButton>(dialog, "UndoButton")->click();

    child<QPushButton>(dialog, "TagButton")->click();
    EXPECT_TRUE(model.isTagged(0));
    child<QPushButton>(dialog, "TagButton")->click();
    EXPECT_FALSE(model.isTagged(0));
    // Tag All asks first. The first click gets No and tags nothing more, and the second gets Yes
    // and tags both rows.
    messages_.answer(false).answer(true);
    child<QPushButton>(dialog, "TagAllButton")->click();  // No
    EXPECT_FALSE(model.isTagged(1));
    child<QPushButton>(dialog, "TagAllButton")->click();  // Yes
    EXPECT_TRUE(model.isTagged(0) && model.isTagged(1));
    EXPECT_EQ(messages_.shown().back().caption, "TAG ALL");

    messages_.answer(true);
    grid->setCurrentIndex(model.index(1, 0));
    // The record number is kept before Delete, because the row is removed from the model once Yes
    // is answered.
    const std::uint32_t deleted = model.recNo(1);
    child<QPushButton>(dialog, "DeleteButton")->click();
    EXPECT_EQ(messages_.shown().back().text, "Delete this record?");
    EXPECT_EQ(model.rowCount(), 1);
    // Deleted records are hidden unless shown, so the check can only reach it after
    // setShowDeleted.
    table_->setShowDeleted(true);
    table_->go(deleted);
    EXPECT_TRUE(table_->isDeleted());
    EXPECT_TRUE(table_->getLogical("ISDEL"));
}

TEST_F(DupCheckWindow, CancellingAsksAndStops) {
    TDupCheck dialog(*table_, nullptr, QStringLiteral("ID1"));
    dialog.show();
    // The question comes while the check runs; Yes stops it.
    messages_.answer(true);
    // The zero-delay timer clicks Cancel from the event loop while the check runs, and the queued
    // Yes answers "Cancel operation?".
    QTimer::singleShot(0, &dialog, [&] { child<QPushButton>(dialog, "Cancelbutton")->click(); });
    child<QPushButton>(dialog, "CheckitButton")->click();
    ASSERT_FALSE(messages_.shown().empty());
    EXPECT_EQ(messages_.shown().back().text, "Cancel operation?");
    EXPECT_TRUE(dialog.result().stopped);
    EXPECT_EQ(dialog.state(), TDupCheck::State::Done);
}

TEST_F(DupCheckWindow, OpensFromTheMainWindowAndLeavesQueryAndOrder) {
    const DataRoot root(dir_.path());
    // A global tag id is written to the settings before the window opens, and the grid then allows
    // tagging.
    Settings(root.settingsFile()).writeGlobalTagId(QStringLiteral("ABC"));
    table_->setQuery("LNAME = 'Jones'");
    table_->setOrder("ZIP");
    test::ScriptedRunner runner;
    QString count;
    runner.steps = {[&](QDialog& dialog) {
        // The dialog arrives as a QDialog, and the cast reaches its kind buttons and model.
        chooseKind(static_cast<TDupCheck&>(dialog), "Similar &Names and Households");
        child<QPushButton>(dialog, "CheckitButton")->click();
        count = child<QLabel>(dialog, "LabelCount")->text();
        auto* model = static_cast<TDupCheck&>(dialog).model();
        EXPECT_EQ(
            model->data(model->index(0, model->columnOf("Reason")), Qt::DisplayRole).toString(),
            QStringLiteral("same name; same household"));
        EXPECT_TRUE(model->canTag());
        return true;
    }};
    showDupCheck(root, &*table_, true, nullptr);
    EXPECT_EQ(runner.opened.size(), 1);
    // The query "LNAME = 'Jones'" does not narrow the check: two pairs are found among the Smith
    // records, and the first gives both reasons.
    EXPECT_EQ(count, "Found 2 possible duplicates");
    // Both the query and the order tag set before the window opened are still in place after it
    // closes.
    EXPECT_EQ(table_->query(), "LNAME = 'Jones'");
    EXPECT_EQ(table_->orderTag(), "ZIP");
}

}  // namespace
}  // namespace vm
