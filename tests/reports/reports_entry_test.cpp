// From the Reports command to paper: New opens the designer, a rectangle
// drawn on the detail band is saved with the report, Modify reopens it with
// the rectangle in its band, and Preview prints it once a record.
#include "reports/reports_entry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/system_tables.h"
#include "core/widget_probe.h"
#include "design/preview_form.h"
#include "design/scripted_runner.h"
#include "labels/address_table_fixture.h"
#include "reports/report_designer.h"
#include "reports/report_store.h"
#include "xbase/table.h"

using namespace vm;
using test::clickButton;

TEST(ReportsEntry, AReportDesignedSavedReopenedAndPreviewed) {
    QTemporaryDir home;
    const DataRoot root(home.path());
    MessageScript messages(true);
    ASSERT_TRUE(populateDataRoot(root));
    std::optional<xbase::Table> addresses = test::addressTable(home, {"Cole", "Dunn"});
    ASSERT_TRUE(addresses);
    test::ScriptedRunner runner;
    std::size_t reopenedObjects = 0;
    std::size_t previewedPages = 0;
    std::size_t rectanglesOnPage = 0;
    // Every dialog goes through one runner in the order it opens. The Print Report step itself
    // clicks New, Modify and Preview, so the steps after it handle the designer, the reopened
    // designer, the status window and the preview form while that first step is still running.
    runner.steps = {
        [](QDialog& window) {  // Print Report: New, Modify, Preview, then close
            test::child<QTabWidget>(window, "Notebook")->setCurrentIndex(1);
            clickButton(window, "NewButton");
            clickButton(window, "ModifyButton");
            test::child<QRadioButton>(window, "rbQAll")->setChecked(true);
            clickButton(window, "PreviewButton");
            return true;
        },
        [](QDialog& dialog) {  // the designer: a rectangle on the detail band, Save
            auto& designer = dynamic_cast<TReportDesigner&>(dialog);
            // The designer is shown and events are processed so its band panels are laid out
            // before mouse events are sent to them.
            designer.show();
            QCoreApplication::processEvents();
            test::child<QLineEdit>(designer, "Description")->setText(QStringLiteral("Boxes"));
            // With drawing mode on, a press at (10,5) and a release at (60,25) on the detail panel
            // draw a 50 by 20 rectangle there.
            clickButton(designer, "DrawRectanglebutton");
            TReportPanel& detail = designer.band(ReportBand::Detail);
            QTest::mousePress(&detail, Qt::LeftButton, {}, QPoint(10, 5));
            QTest::mouseRelease(&detail, Qt::LeftButton, {}, QPoint(60, 25));
            clickButton(designer, "SaveButton");
            return designer.result() == QDialog::Accepted;
        },
        [&](QDialog& dialog) {  // Modify: the rectangle is back in its band; Cancel
            auto& designer = dynamic_cast<TReportDesigner&>(dialog);
            reopenedObjects = designer.band(ReportBand::Detail).objects().size();
            EXPECT_EQ(QStringLiteral("Boxes"), designer.description());
            // Returning false cancels the reopened designer, so the stored report stays as saved.
            return false;
        },
        [](QDialog& dialog) { return test::runStatus(dialog); },
        [&](QDialog& dialog) {
            const RecordedJob& job = dynamic_cast<TPreviewForm&>(dialog).job();
            previewedPages = job.pages.size();
            // Only the first page is read, since one page is expected. Outlined shapes with a
            // visible pen count as the drawn rectangle, one each for Cole and Dunn.
            for (const DrawOp& op : job.pages.front().ops) {
                const auto* shape = std::get_if<ShapeOp>(&op);
                if (shape && shape->outlined && shape->pen.style != Qt::NoPen) ++rectanglesOnPage;
            }
            return false;
        },
    };
    showReports(root, &*addresses, false, nullptr);
    EXPECT_EQ((QStringList{"vm::TReportSetup", "vm::TReportDesigner", "vm::TReportDesigner",
                           "vm::TPrintStatus", "vm::TPreviewForm"}),
              runner.opened);
    EXPECT_EQ(1u, reopenedObjects);
    EXPECT_EQ(1u, previewedPages);
    EXPECT_EQ(2u, rectanglesOnPage);  // one a record

    // The row is read straight from the report system table: the designer's description, the
    // default layout text and the first layout file name.
    std::optional<xbase::Table> table;
    ASSERT_TRUE(openSystemTable(root, SystemTable::Report, table));
    table->first();
    const ReportDefinition stored = readReportDefinition(*table);
    EXPECT_EQ(QStringLiteral("Boxes"), stored.description);
    EXPECT_EQ(QStringLiteral("Letter Size, Portrait"), stored.layoutText);
    EXPECT_EQ(QStringLiteral("BIN00001.R"), stored.layoutFile);
}

// An address table with no records and a null table both return without opening any window or
// showing any message.
TEST(ReportsEntry, NothingOpensWithoutRecords) {
    QTemporaryDir home;
    const DataRoot root(home.path());
    MessageScript messages(true);
    ASSERT_TRUE(populateDataRoot(root));
    test::ScriptedRunner runner;
    std::optional<xbase::Table> empty = test::addressTable(home, {});
    ASSERT_TRUE(empty);
    showReports(root, &*empty, false, nullptr);
    showReports(root, nullptr, false, nullptr);
    EXPECT_TRUE(runner.opened.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}
