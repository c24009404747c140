// The Print Current Record dialog driven through its controls: the field
// boxes and All, Preview through the status window into the preview, Print
// into the built-in printer's PDF file, and the command's entry.
#include "reports/print_current_record.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/preview_form.h"
#include "design/scripted_runner.h"
#include "print/pdf_probe.h"
#include "reports/current_record_entry.h"
#include "reports/sheet_record_fixture.h"

using namespace vm;
using test::clickButton;

namespace {

// Three records, the one with the memo current between the other two.
class PrintCurrentRecordTest : public ::testing::Test {
protected:
    // The two named records come first, so the appended memo record is neither the first nor the
    // last in the table's order, which the later recNo checks rely on.
    void SetUp() override {
        table_ = test::addressTable(dir_, {"Adams", "Young"});
        ASSERT_TRUE(table_);
        test::appendSheetRecord(*table_, QStringLiteral("Met at the fair"));
        // This record number is kept so each test can confirm the dialogs leave the table on this
        // same record.
        current_ = table_->recNo();  // "B", between Adams and Young
        // Moving to first and then next must land back on the appended record; the assert stops
        // the fixture if the order puts it elsewhere, and the table is left positioned there.
        table_->first();
        table_->next();
        ASSERT_EQ(current_, table_->recNo());
    }

    QCheckBox* box(QWidget& dialog, const char* name) {
        return test::child<QCheckBox>(dialog, name);
    }

    // A click on the box's indicator (a check box takes clicks on its
    // indicator and caption only).
    static void tick(QCheckBox* box) {
        // Six pixels in from the left and halfway down falls on the indicator, so the click
        // toggles the box the way a user's click would.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
    // Record number of the memo record, compared after each dialog run.
    std::uint32_t current_ = 0;
};

}  // namespace

// All starts checked along with every field box. Ticking one box clears only that box. Ticking All
// sets every box to match it, and a single ticked box leaves All unchecked.
TEST_F(PrintCurrentRecordTest, AllSetsEveryBoxAndASingleBoxLeavesAllAlone) {
    TPrintCurrentRecord dialog(*table_, QString());
    dialog.show();
    EXPECT_EQ(QStringLiteral("Print Current Record"), dialog.windowTitle());
    ASSERT_NE(nullptr, test::child<QWidget>(dialog, "FieldsPanel"));
    QCheckBox* all = box(dialog, "All");
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->isChecked());
    const char* names[] = {"cPrefix", "cLast",    "cFirst", "cMiddle", "ctitle", "cOrganization",
                           "cStreet", "CsTREET2", "cCity",  "cState",  "cZip",   "cCountry",
                           "cPhone1", "cPhone2",  "cFax",   "cEMail",  "cUser1", "cUser2",
                           "cCodes",  "cDate",    "cMemo"};
    for (const char* name : names) {
        ASSERT_TRUE(box(dialog, name));
        EXPECT_TRUE(box(dialog, name)->isChecked()) << name;
    }
    EXPECT_EQ(QStringLiteral("State/Province"), box(dialog, "cState")->text());

    tick(box(dialog, "cLast"));
    EXPECT_TRUE(all->isChecked());
    // Index 1 of ticked follows cLast, the second name in the list above.
    EXPECT_FALSE(dialog.choice().ticked[1]);
    tick(all);
    for (const char* name : names) EXPECT_FALSE(box(dialog, name)->isChecked()) << name;
    tick(box(dialog, "cMemo"));
    EXPECT_FALSE(all->isChecked());
    EXPECT_TRUE(dialog.choice().memo());
    tick(all);
    for (const char* name : names) EXPECT_TRUE(box(dialog, name)->isChecked()) << name;

    auto* cancel = test::child<QPushButton>(dialog, "CancelButton");
    EXPECT_EQ(QStringLiteral("&Cancel"), cancel->text());
    // Cancel, not Preview or Print, is the dialog's default button.
    EXPECT_TRUE(cancel->isDefault());
    EXPECT_NE(nullptr, test::child<QWidget>(dialog, "MouseHelpButton"));
}

TEST_F(PrintCurrentRecordTest, PreviewShowsTheChosenFieldsAtPageWidthAndTheRecordStays) {
    TPrintCurrentRecord dialog(*table_, QString());
    dialog.show();
    // Unticking First lets the preview show that a field left unchosen is not printed.
    tick(box(dialog, "cFirst"));
    test::ScriptedRunner runner;
    QString statusName;
    std::vector<QString> texts;
    QString caption, shownCaption;
    // The runner hands each dialog the code opens to the next step in turn: first the print status
    // window, then the preview.
    runner.steps = {
        [&](QDialog& status) {
            statusName = status.objectName();
            return test::runStatus(status);
        },
        [&](QDialog& dialog) {
            auto& preview = dynamic_cast<TPreviewForm&>(dialog);
            caption = preview.windowTitle();
            EXPECT_EQ(1u, preview.job().pages.size());
            texts = preview.job().pages.at(0).texts();
            preview.show();
            shownCaption = preview.windowTitle();
            // The page width, which is more than the whole page.
            TPreviewForm whole(preview.job());
            whole.setInitialZoomMode(1);
            whole.show();
            EXPECT_GT(preview.state().zoom(), whole.state().zoom());
            return false;
        },
    };
    clickButton(dialog, "Previewbutton");
    EXPECT_EQ((QStringList{"vm::TPrintStatus", "vm::TPreviewForm"}), runner.opened);
    EXPECT_EQ(QStringLiteral("TSingleRecordPrint"), statusName);
    EXPECT_EQ(QStringLiteral("Preview Report"), caption);
    EXPECT_TRUE(shownCaption.startsWith(QStringLiteral("Preview Page 1 of 1")))
        << shownCaption.toStdString();
    // "Last B" is there, "First C" is not; the memo follows.
    ASSERT_GE(texts.size(), 6u);
    // A field prints as two separate texts, its caption first and then its value.
    EXPECT_EQ(QStringLiteral("Last"), texts[4]);
    EXPECT_EQ(QStringLiteral("B"), texts[5]);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), QStringLiteral("First")), texts.end());
    EXPECT_EQ(QStringLiteral("Met at the fair"), texts.back());
    // Previewing moves no record: the table is still on the memo record.
    EXPECT_EQ(current_, table_->recNo());
}

TEST_F(PrintCurrentRecordTest, PrintWritesTheBuiltInPrintersFileAndSaysSo) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "the poppler tools are not installed";
    TPrintCurrentRecord dialog(*table_, QString());
    dialog.show();
    // The file step is only expected from the built-in printer, so with a system printer as the
    // default the test cannot run.
    if (!dialog.device().isBuiltIn()) GTEST_SKIP() << "a system printer is the default";
    const QString pdf = dir_.filePath(QStringLiteral("record.pdf"));
    test::ScriptedRunner runner;
    QString ending;
    runner.steps = {
        [&](QDialog& dialog) {  // no print dialog; only the file is asked for
            // Choosing the path and accepting sends the report into a file inside the test's
            // temporary directory.
            dynamic_cast<QFileDialog&>(dialog).selectFile(pdf);
            return true;
        },
        [&](QDialog& status) {
            const bool closed = test::runStatus(status);
            ending = dynamic_cast<TPrintStatus&>(status).statusText();
            return closed;
        },
    };
    clickButton(dialog, "PrintNow");
    EXPECT_EQ((QStringList{"QFileDialog", "vm::TPrintStatus"}), runner.opened);
    // The status text holds lines separated by carriage returns, and the last one reports the
    // outcome.
    EXPECT_TRUE(ending.endsWith(QStringLiteral("\rReport Print Completed!")))
        << ending.toStdString();
    const test::PdfProbe probe(pdf, dir_.path());
    EXPECT_EQ(QStringLiteral("1"), probe.info(QStringLiteral("Pages")));
    EXPECT_EQ(QStringLiteral("Single Record Report"), probe.info(QStringLiteral("Title")));
    // This is page text read back from the written file, so the field captions reached the PDF
    // itself and not only the recording.
    EXPECT_TRUE(probe.pageTexts().value(0).contains(QStringLiteral("Zip/Postal K")));
    EXPECT_EQ(current_, table_->recNo());
}

// Neither a null table nor an empty one opens a dialog, and neither shows a message, since the
// message list is only checked at the end.
TEST_F(PrintCurrentRecordTest, TheCommandOpensTheDialogOnlyOnARecord) {
    const DataRoot root(dir_.path());
    MessageScript messages;
    test::ScriptedRunner runner;
    showPrintCurrentRecord(root, nullptr, nullptr);
    QTemporaryDir emptyDir;
    std::optional<xbase::Table> empty = test::addressTable(emptyDir, {});
    ASSERT_TRUE(empty);
    showPrintCurrentRecord(root, &*empty, nullptr);
    EXPECT_TRUE(runner.opened.isEmpty());

    // With a table positioned on a record, exactly one dialog opens and the current record is
    // unchanged.
    showPrintCurrentRecord(root, &*table_, nullptr);
    EXPECT_EQ(QStringList{"vm::TPrintCurrentRecord"}, runner.opened);
    EXPECT_EQ(current_, table_->recNo());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PrintCurrentRecordTest, CancellingAPrintAsksAndWritesNothing) {
    QTemporaryDir longDir;
    QStringList lines;
    // A 200-line memo keeps the job running long enough for Cancel to be clicked in the status
    // window while printing is still under way.
    for (int i = 1; i <= 200; ++i) lines << QStringLiteral("note%1").arg(i);
    auto table = test::sheetRecordTable(longDir, lines.join(u'\n'));
    ASSERT_TRUE(table);
    TPrintCurrentRecord dialog(*table, QString());
    dialog.show();
    if (!dialog.device().isBuiltIn()) GTEST_SKIP() << "a system printer is the default";
    const QString pdf = dir_.filePath(QStringLiteral("record.pdf"));
    MessageScript messages;
    // Answers yes to the confirmation that the cancel click raises.
    messages.answer(true);
    test::ScriptedRunner runner;
    QString ending;
    runner.steps = {
        [&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(pdf);
            return true;
        },
        [&](QDialog& status) {
            bool asked = false;
            // The callback runs repeatedly while the status window is up; the asked flag limits it
            // to a single click.
            const bool closed = test::runStatus(status, [&](TPrintStatus& s) {
                // Once the job runs (its status shows), before it ends.
                if (asked || s.statusText().isEmpty()) return;
                if (s.outcome() != TPrintStatus::Outcome::Running) return;
                asked = true;
                clickButton(s, "StatusButton");
            });
            ending = dynamic_cast<TPrintStatus&>(status).statusText();
            return closed;
        },
    };
    clickButton(dialog, "PrintNow");
    // The only message is the confirmation. The file is never written, so a cancelled print leaves
    // no partial PDF behind.
    EXPECT_EQ(QStringList{"Cancel Report Printing?"}, messages.texts());
    EXPECT_TRUE(ending.endsWith(QStringLiteral("\rReport Print Canceled!")))
        << ending.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}
