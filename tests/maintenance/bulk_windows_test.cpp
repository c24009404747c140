// The four windows driven through their controls, the questions answered
// and the messages read back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "bulk_fixture.h"
#include "core/data_root.h"
#include "core/widget_probe.h"
#include "design/preview_form.h"
#include "design/scripted_runner.h"
#include "maintenance/bulk/case_convert_window.h"
#include "maintenance/bulk/delete_records_window.h"
#include "maintenance/bulk/replace_window.h"
#include "maintenance/bulk/zip_count_window.h"

namespace vm::test {
namespace {

// Each test starts from three records. Record 3 is flagged in ISDEL, so the query "!ISDEL" hides
// it, and record 2 is current before a window opens.
class BulkWindows : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = bulkTable(dir_, {{{"LNAME", "cow"}, {"CITY", "Cowboy Cow"}, {"ZIP", "12345"}},
                                  {{"LNAME", "ox"}, {"CITY", "Ely"}, {"ZIP", "12345-6789"}},
                                  {{"LNAME", "yak"}, {"ISDEL", "T"}, {"ZIP", "99999"}}});
        ASSERT_TRUE(table_);
        table_->setQuery("!ISDEL");
        table_->go(2);
    }
    // Selects a radio button by its object name without clicking it.
    static void choose(QDialog& d, const char* name) {
        child<QRadioButton>(d, name)->setChecked(true);
    }

    // dir_ is declared first so that root_ can be built from its path, and so that the table is
    // destroyed before the temporary directory is removed.
    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
    DataRoot root_{dir_.path()};
};

TEST_F(BulkWindows, ConvertCaseAsksThenConvertsAndReturnsToTheRecord) {
    MessageScript messages;
    // One scripted Yes is enough, because the "No fields checked" notice takes no answer.
    messages.answer(true);
    ScriptedRunner runner;
    runner.steps = {[&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Convert Case");
        EXPECT_FALSE(child<QRadioButton>(d, "FilteredRecords")->isEnabled());
        // After this click no field is ticked, so the first Convert only shows the notice and asks
        // nothing.
        child<QCheckBox>(d, "All")->click();
        clickButton(d, "ConvertButton");  // nothing ticked: told, not asked
        child<QCheckBox>(d, "LNAME")->setChecked(true);
        choose(d, "AllRecords");
        choose(d, "Capitalized");
        // With LNAME ticked and AllRecords chosen, this Convert asks with no default button and,
        // on Yes, converts records 1 and 2. Record 3 keeps "yak" because it is flagged in ISDEL.
        clickButton(d, "ConvertButton");
        return d.result() == QDialog::Accepted;
    }};
    // Record 3 is made current although the query hides it; after the window closes, the table
    // must be back on it.
    table_->go(3);
    showConvertCase(root_, &*table_, false, nullptr);
    EXPECT_EQ(messages.texts(), (QStringList{"No fields checked for conversion",
                                             "Convert now? This process cannot be undone.."}));
    EXPECT_EQ(messages.shown()[1].kind, MessageKind::AskNoDefault);
    EXPECT_EQ(table_->recNo(), 3u);
    // The query is cleared so that column reads all three records, the ISDEL one included.
    table_->setQuery("");
    EXPECT_EQ(column(*table_, "LNAME"), (std::vector<std::string>{"Cow", "Ox", "yak"}));
    // CITY was not ticked, so "Cowboy Cow" keeps its case.
    EXPECT_EQ(column(*table_, "CITY")[0], "Cowboy Cow");
}

TEST_F(BulkWindows, SearchAndReplaceConfirmsAndTells) {
    MessageScript messages;
    messages.answer(true);
    ScriptedRunner runner;
    runner.steps = {[&](QDialog& d) {
        auto* field = child<QComboBox>(d, "TargetField");
        // The field is chosen by its caption, which the confirmation text then repeats.
        field->setCurrentText("City");
        EXPECT_EQ(child<QLineEdit>(d, "FindValue")->maxLength(), 30);
        choose(d, "FindPartial");
        child<QLineEdit>(d, "FindValue")->setText("cow");
        child<QCheckBox>(d, "CaseSensitive")->setChecked(false);
        choose(d, "ReplacePartial");
        child<QLineEdit>(d, "ReplaceValue")->setText("bull");
        // An empty filter is passed to showSearchAndReplace, and here the filtered scope cannot be
        // chosen.
        EXPECT_FALSE(child<QRadioButton>(d, "ReplaceFilter")->isEnabled());
        clickButton(d, "ReplaceButton");
        return true;
    }};
    showSearchAndReplace(root_, &*table_, "", nullptr);
    // Only record 1 contains "cow" in any case ("Ely" does not), so one record is replaced, and
    // both matches in it change.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Find records where field City\rcontains: \"cow\" (not case sensitive)\r"
                           "and replace only the matching text with \"bull\"",
                           "Replaced 1 records", "Replacement done"}));
    EXPECT_EQ(column(*table_, "CITY")[0], "bullboy bull");
}

TEST_F(BulkWindows, DeleteRecordsNotMatchingTheFilter) {
    MessageScript messages;
    messages.answer(true);
    ScriptedRunner runner;
    runner.steps = {[&](QDialog& d) {
        choose(d, "DeleteNotMatching");
        clickButton(d, "DeleteButton");
        return true;
    }};
    // "LNAME = \"c\"" matches record 1 ("cow"), so records 2 and 3 are deleted, the one flagged in
    // ISDEL included.
    showDeleteRecords(root_, &*table_, "LNAME = \"c\"", nullptr);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Are you sure?", "Deleted 2 records",
                           "For optimum space usage, please select\r\n[Rebuild Indexes] from the "
                           "File menu"}));
    // Deleted records stay hidden until setShowDeleted, so it is switched on before the marks are
    // read.
    table_->setShowDeleted(true);
    table_->go(1);
    EXPECT_FALSE(table_->isDeleted());
    table_->go(3);
    EXPECT_TRUE(table_->isDeleted());
}

TEST_F(BulkWindows, ZipCountPreviewsTheReportWithoutCountingAgain) {
    ScriptedRunner runner;
    QStringList lines;
    std::vector<QString> texts;
    QString caption;
    // The runner hands the dialogs to these steps in the order they open: the count window, the
    // report's status window, then the preview.
    runner.steps = {
        [&](QDialog& d) {
            auto& count = dynamic_cast<TCountZipCodes&>(d);
            count.show();
            // Counting finishes after show; the loop waits up to 500 times 10 ms for it.
            for (int wait = 0; wait < 500 && !count.done(); ++wait) QTest::qWait(10);
            EXPECT_TRUE(count.done());
            lines = count.lines();
            EXPECT_EQ(count.statusText(),
                      "Finished counting. Press Print or Preview for the report");
            clickButton(count, "PreviewButton");
            return true;
        },
        [&](QDialog& status) {
            EXPECT_EQ(status.objectName(), "TZipReport");
            return runStatus(status);
        },
        [&](QDialog& preview) {
            caption = preview.windowTitle();
            texts = dynamic_cast<TPreviewForm&>(preview).job().pages.at(0).texts();
            return false;
        },
    };
    MessageScript messages;
    showCountZipCodes(root_, &*table_, false, nullptr);
    // "12345-6789" is counted under its first five digits, which gives 2 for 12345. The 99999
    // record is flagged in ISDEL and is not listed.
    EXPECT_EQ(lines, (QStringList{"12345     2", "", ""}));
    EXPECT_EQ(caption, "Preview Zipcode Count");
    EXPECT_EQ(texts, (std::vector<QString>{"Zip Code Count Report", "Page 1", "12345", "2"}));
    // Exactly three dialogs open, so Preview builds the report from the finished count without
    // reopening the count window.
    EXPECT_EQ(runner.opened.size(), 3);
}

}  // namespace
}  // namespace vm::test
