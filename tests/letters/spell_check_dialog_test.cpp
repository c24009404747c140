/*
 * Drives TSpellCheckDialog over a QTextEdit, using a fake spell checker with a fixed list of known
 * words and set suggestions for two misspellings. The fixture builds and shows the dialog without
 * a modal loop, then reaches the word label, the replacement edit, the suggestion list and the
 * buttons by their object names. Each test clicks as a user would and checks the editor's text and
 * selection, the dialog's result and the messages a MessageScript records. The last test runs
 * checkSpelling modally against an installed dictionary, with a timer pressing the buttons.
 */
#include "letters/spell_check_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "core/messages.h"
#include "core/test_support.h"
#include "core/topic_recorder.h"
#include "letters/fake_spell_checker.h"
#include "letters/hunspell_checker.h"

namespace vm {
namespace {

using test::FakeSpellChecker;

// "an" and "errror" are missing from this list, so the dialog stops on them; bracketed merge
// fields such as "[First]" are not flagged even though "First" is not listed.
const QStringList kKnown = {"Dear", "this", "letter", "has", "a", "test", "and"};

// The dialog over an editor, shown without a modal loop and started.
class SpellCheckDialogTest : public ::testing::Test {
protected:
    // Every call makes a new dialog over editor_, and processEvents runs any pending events before
    // the test reads the widgets.
    void start(const QString& text) {
        editor_.setPlainText(text);
        dialog_ = std::make_unique<TSpellCheckDialog>(editor_, checker_);
        dialog_->show();
        QApplication::processEvents();
    }
    // find looks a widget up by object name, records a non-fatal failure naming the object when it
    // is absent, and still returns the pointer to the caller.
    template <class W>
    W* find(const char* name) {
        auto* widget = dialog_->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    QString shownWord() { return find<QLabel>("WordLabel")->text(); }
    QString replacement() { return find<QLineEdit>("ReplaceEdit")->text(); }
    QStringList offered() {
        QStringList texts;
        auto* list = find<QListWidget>("SuggestionList");
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }

    // Records the messages shown while the fixture lives; the tests read them through texts() and
    // shown().
    MessageScript messages_;
    // The fake gives "thsi" two suggestions and "tset" one; other unknown words, such as "an", get
    // none.
    FakeSpellChecker checker_{kKnown, {{"thsi", {"this", "thus"}}, {"tset", {"test"}}}};
    QTextEdit editor_;
    // Held by pointer so one test can destroy a dialog with reset() and start another over the
    // same editor and checker.
    std::unique_ptr<TSpellCheckDialog> dialog_;
};

TEST_F(SpellCheckDialogTest, WalksTheLetterWordByWordAndSaysWhenItIsDone) {
    start("Dear [First], thsi letter has a tset and an errror.");
    EXPECT_EQ(dialog_->windowTitle(), "Spell Check");
    // "Dear" is known and "[First]" is skipped, so "thsi" is the first word shown; its first
    // suggestion fills the replacement edit, and the word is selected in the editor.
    EXPECT_EQ(shownWord(), "thsi");
    EXPECT_EQ(offered(), QStringList({"this", "thus"}));
    EXPECT_EQ(replacement(), "this");
    EXPECT_EQ(editor_.textCursor().selectedText(), "thsi");

    // A click or a double click on a suggestion takes it.
    auto* list = find<QListWidget>("SuggestionList");
    // A single click on the second suggestion copies "thus" into the replacement edit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(replacement(), "thus");
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(replacement(), "this");
    find<QLineEdit>("ReplaceEdit")->clear();
    // After the edit is cleared, a double click fills it with "this" again but replaces nothing:
    // the Replace click below still acts on "thsi", and "tset" stays in the final text.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(replacement(), "this");

    click("ReplaceButton");
    EXPECT_EQ(shownWord(), "tset");
    // Skip leaves "tset" in place; "and" is known, so "an" is the next word.
    click("SkipButton");
    // "an" has no suggestions: the word itself is offered.
    EXPECT_EQ(shownWord(), "an");
    EXPECT_TRUE(offered().isEmpty());
    EXPECT_EQ(replacement(), "an");
    // Add hands the word to the checker and moves on to "errror" without showing a message.
    click("AddButton");
    EXPECT_EQ(checker_.added, QStringList{"an"});
    EXPECT_EQ(shownWord(), "errror");
    find<QLineEdit>("ReplaceEdit")->setText("error");
    // Until the last replacement, no message has been shown.
    EXPECT_TRUE(messages_.shown().empty());
    // Replacing the last flagged word ends the walk: the dialog is accepted and closes, one Inform
    // message appears, and the editor keeps no selection.
    click("ReplaceButton");

    EXPECT_EQ(editor_.toPlainText(), "Dear [First], this letter has a tset and an error.");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(messages_.texts(), QStringList{"Spell check complete"});
    EXPECT_EQ(messages_.shown().front().kind, MessageKind::Inform);
    EXPECT_FALSE(editor_.textCursor().hasSelection());
}

TEST_F(SpellCheckDialogTest, ALetterWithoutErrorsEndsAtOnce) {
    // Every word is known and the field is skipped, so the dialog finishes during start and
    // reports completion at once.
    start("Dear [Name and Address], this letter has a test.");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(messages_.texts(), QStringList{"Spell check complete"});
}

TEST_F(SpellCheckDialogTest, CancelLeavesTheLetterAsItWas) {
    start("Dear Jhon, thsi letter.");
    // Cancel before any change rejects the dialog without a message, leaves the text as it was and
    // removes the selection on "Jhon".
    click("CancelButton");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(editor_.toPlainText(), "Dear Jhon, thsi letter.");
    EXPECT_FALSE(editor_.textCursor().hasSelection());
}

TEST_F(SpellCheckDialogTest, AddingFollowsTheWordList) {
    // With canAdd false the Add button starts disabled; the dialog is destroyed before the checker
    // changes, so the second start sees the new settings.
    checker_.canAdd = false;
    start("Dear Jhon");
    EXPECT_FALSE(find<QPushButton>("AddButton")->isEnabled());
    dialog_.reset();

    checker_.canAdd = true;
    // The failed add is reported in one message naming the word and the checker's error text,
    // while the same word stays shown and the dialog stays open.
    checker_.addError = "No space left on device";
    start("Dear Jhon");
    ASSERT_TRUE(find<QPushButton>("AddButton")->isEnabled());
    click("AddButton");
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts().front().contains("Jhon"));
    EXPECT_TRUE(messages_.texts().front().contains("No space left on device"));
    EXPECT_EQ(shownWord(), "Jhon");
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(SpellCheckDialogTest, HelpShowsTheSpellCheckTopic) {
    // The recorder collects the help topics asked for while it lives; one click on Help asks for
    // exactly one.
    test::TopicRecorder help;
    start("Dear Jhon");
    click("HelpButton");
    EXPECT_EQ(help.topics, std::vector<int>{1084});
}

TEST(CheckSpelling, RunsModallyWithTheSystemDictionary) {
    // The test is skipped, not failed, where no en_US Hunspell dictionary is installed.
    if (!findMainDictionary()) GTEST_SKIP() << "no en_US Hunspell dictionary installed";
    // The user word list goes into a temporary folder that is removed after the test.
    QTemporaryDir home;
    QTextEdit editor;
    editor.setPlainText("Dear [First],\nthis letter has one mistaek.");
    MessageScript messages;
    // Plays the user: replaces each word with its first suggestion.
    QTimer user;
    // checkSpelling blocks in a modal loop; this zero-interval timer fires from inside that loop
    // and clicks Replace on the active modal dialog, which takes the first suggestion each time.
    QObject::connect(&user, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<TSpellCheckDialog*>(QApplication::activeModalWidget())) {
            dialog->findChild<QPushButton*>("ReplaceButton")->click();
        }
    });
    user.start(0);
    EXPECT_TRUE(checkSpelling(editor, home.filePath("userwords.txt"), nullptr));
    // This holds only when the dictionary's first suggestion for "mistaek" is "mistake".
    EXPECT_EQ(editor.toPlainText(), "Dear [First],\nthis letter has one mistake.");
    EXPECT_EQ(messages.texts(), QStringList{"Spell check complete"});
}

}  // namespace
}  // namespace vm
