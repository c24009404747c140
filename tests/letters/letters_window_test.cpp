// The letter list of the Print Letters window: which buttons an empty or a
// filled table offers, New and Modify through the editor, and Delete and
// Clone after their questions.
#include "letters/letters_window.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/printer_device.h"
#include "letters/letters_window_fixture.h"

using namespace vm;
using test::clickButton;

namespace {

// Each test builds one window through open() before calling enabled() or listed(). Both
// dereference window_, which is null until then.
class LettersWindowTest : public ::testing::Test {
protected:
    // Builds the window over the fixture's letter store and fake editor, with a print context for
    // the address table. mainFiltered is passed to PrintTableContext::of, and the second test
    // shows that true enables the rbQFilter choice. A second call replaces window_, so any
    // reference returned earlier then points at a destroyed window.
    TvLLetters& open(bool mainFiltered = false) {
        window_ = std::make_unique<TvLLetters>(
            *tables_.store, editor_, PrintTableContext::of(&*tables_.addresses, mainFiltered));
        window_->show();
        // This is an EXPECT, not an ASSERT, so a window that is not exposed in time is reported
        // and the test still goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }
    bool enabled(const char* name) { return test::child<QWidget>(*window_, name)->isEnabled(); }
    // Gives the text of column 0 of each grid row, top to bottom. That column has the "Letter
    // Description" header, so the result is the descriptions as shown.
    QStringList listed() {
        QStringList rows;
        auto* grid = test::child<QTableWidget>(*window_, "LetterGrid");
        for (int r = 0; r < grid->rowCount(); ++r) rows << grid->item(r, 0)->text();
        return rows;
    }

    // These are declared before window_, so they are destroyed after it and outlive the window
    // built from them.
    test::LetterTables tables_;
    test::FakeLetterEditor editor_;
    std::unique_ptr<TvLLetters> window_;
};

// Controls that need a letter in the table: all are disabled on an empty table and all are enabled
// once a letter is listed. NewButton is checked separately, since it stays enabled in both cases.
const char* const kLetterButtons[] = {"LetterGrid",  "ModifyButton", "DeleteButton",
                                      "CloneButton", "PrintButton",  "PreviewButton"};

}  // namespace

TEST_F(LettersWindowTest, AnEmptyTableOffersOnlyNewAndThePrintSettingsStartAsTheyShould) {
    TvLLetters& window = open();
    EXPECT_EQ(QStringLiteral("Print Letters"), window.windowTitle());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(QStringLiteral("Letter Description"),
              test::child<QTableWidget>(window, "LetterGrid")->horizontalHeaderItem(0)->text());
    for (const char* name : kLetterButtons) EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("NewButton"));

    // Only the current record at first; no filter in the main window, no
    // filter choice.
    EXPECT_TRUE(test::child<QRadioButton>(window, "rbOnlyThis")->isChecked());
    // open() passed mainFiltered false, so the filter choice is off.
    EXPECT_FALSE(enabled("rbQFilter"));
    // Copies start at 1 and range from 1 to 999.
    auto* copies = test::child<QSpinBox>(window, "CopiesSpin");
    EXPECT_EQ(1, copies->value());
    EXPECT_EQ(1, copies->minimum());
    EXPECT_EQ(999, copies->maximum());
    // The window has a printer name, and the label shows that same name.
    EXPECT_FALSE(window.printer().printerName().isEmpty());
    EXPECT_EQ(window.printer().printerName(), test::child<QLabel>(window, "PrinterLabel")->text());
}

TEST_F(LettersWindowTest, NewKeptStoresTheEditorsLetterAndCancelledAddsNothing) {
    TvLLetters& window = open(true);
    EXPECT_TRUE(enabled("rbQFilter"));

    // With keep false the fake editor closes without keeping, so New stores nothing: no row and no
    // store entry.
    editor_.keep = false;
    clickButton(window, "NewButton");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(tables_.store->entries().empty());

    // Closed with the description untouched: stored as "{untitled}".
    editor_.keep = true;
    editor_.body = test::onePageLetter();
    clickButton(window, "NewButton");
    // Each editor call is recorded as a pair of the letter it opened with and a flag. New has been
    // opened twice, once cancelled and once kept. The kept New got an empty Letter with the flag
    // true; Modify below gets the flag false.
    ASSERT_EQ(2u, editor_.opened.size());
    EXPECT_TRUE(editor_.opened[1].second);
    EXPECT_EQ(Letter{}, editor_.opened[1].first);
    EXPECT_EQ(QStringList{"{untitled}"}, listed());
    // There is one row now, so every letter control is enabled.
    for (const char* name : kLetterButtons) EXPECT_TRUE(enabled(name)) << name;
    const auto stored = tables_.store->letter(window.currentLetter()->recNo);
    ASSERT_TRUE(stored);
    // The store keeps storedLetterBody of the editor's body, not the body as the editor gave it.
    EXPECT_EQ(storedLetterBody(test::onePageLetter()), stored->rtf);

    // Modify opens the stored letter and keeps its row.
    editor_.description = QStringLiteral("Welcome");
    clickButton(window, "ModifyButton");
    // The third call gets the stored letter with the flag false. The list still has one row, now
    // showing the new description.
    EXPECT_FALSE(editor_.opened[2].second);
    EXPECT_EQ(*stored, editor_.opened[2].first);
    EXPECT_EQ(QStringList{"Welcome"}, listed());
}

TEST_F(LettersWindowTest, DeleteAndCloneAskFirst) {
    tables_.addLetter(QStringLiteral("Welcome"), test::twoPageLetter());
    TvLLetters& window = open();
    // Answers are handed out in order to the questions asked: the first Clone is refused and the
    // second is accepted.
    MessageScript messages;
    messages.answer(false).answer(true);
    clickButton(window, "CloneButton");
    EXPECT_EQ(QStringList{"Welcome"}, listed());
    clickButton(window, "CloneButton");
    EXPECT_EQ((QStringList{"Welcome", "Clone of Welcome"}), listed());
    // The clone becomes the current letter, so the first Delete below asks about it.
    EXPECT_EQ(QStringLiteral("Clone of Welcome"), window.currentLetter()->description);
    // The clone's body equals that of the first store entry, which is the original.
    EXPECT_EQ(tables_.store->letter(tables_.store->entries().front().recNo)->rtf,
              tables_.store->letter(window.currentLetter()->recNo)->rtf);
    // A refused question is recorded too, so both Clone clicks show here.
    EXPECT_EQ((QStringList{"Clone \"Welcome\"?", "Clone \"Welcome\"?"}), messages.texts());
    EXPECT_EQ(QStringLiteral("CLONE"), messages.shown().front().caption);

    messages.clear();
    // Refuse, accept, accept: the first Delete keeps the clone, the second removes it and makes
    // Welcome current, and the third removes Welcome.
    messages.answer(false).answer(true).answer(true);
    clickButton(window, "DeleteButton");
    EXPECT_EQ(2, listed().size());
    clickButton(window, "DeleteButton");
    EXPECT_EQ(QStringList{"Welcome"}, listed());
    clickButton(window, "DeleteButton");
    EXPECT_EQ((QStringList{"Delete \"Clone of Welcome\"?", "Delete \"Clone of Welcome\"?",
                           "Delete \"Welcome\"?"}),
              messages.texts());
    EXPECT_EQ(QStringLiteral("DELETE"), messages.shown().front().caption);
    // Back to an empty list: only New.
    for (const char* name : kLetterButtons) EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("NewButton"));
}
