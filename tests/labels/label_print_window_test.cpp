// The print half of the Print Labels window driven through its buttons:
// the positions dialog, the status window and the preview or the printer,
// with the address table given back afterwards.
#include "labels/label_setup_screen.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>

#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/label_panel.h"
#include "design/preview_form.h"
#include "design/print_status.h"
#include "design/scripted_runner.h"
#include "design/surface_dialogs.h"
#include "labels/address_table_fixture.h"
#include "labels/label_print_panel.h"
#include "labels/label_table_fixture.h"
#include "labels/select_specific_labels.h"
#include "labels/sheet_miniature.h"
#include "layout/object_filer.h"
#include "layout/single_labels.h"
#include "print/pdf_probe.h"

using namespace vm;
using test::runStatus;
using test::ScriptedRunner;

namespace {

class NoDesigner : public LabelDesigner {
public:
    bool design(LabelSetup&, bool, const std::optional<QString>&) override {
        ADD_FAILURE() << "no design in these tests";
        return false;
    }
    StoreOutcome saveLayout(const QString&) override { return {false, {}}; }
};

bool acceptPositions(QDialog& dialog) {
    test::clickButton(dialog, "OkButton");
    return dialog.result() == QDialog::Accepted;
}

QStringList names(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0'));
    return list;
}

QStringList texts(const RecordedPage& page) {
    QStringList list;
    for (const QString& t : page.texts()) list << t;
    return list;
}

class LabelPrintWindowTest : public test::LabelTableTest {
protected:
    // `count` address records, appended last first; the main window on
    // Name07 with `mainQuery`.
    void open(int count, const std::string& mainQuery, bool filtered,
              LabelSetup setup = LabelSetup::defaults()) {
        QStringList appended = names(1, count);
        std::reverse(appended.begin(), appended.end());
        address_ = test::addressTable(dir_, appended);
        ASSERT_TRUE(address_);
        address_->setQuery(mainQuery);
        address_->go(test::recordOf(*address_, QStringLiteral("Name07")));
        setup.description = QStringLiteral("Members");
        const StoreOutcome saved = store_->save(std::nullopt, setup, [](const QString& path) {
            TGPDLabel name;
            name.setDataFieldName(QStringLiteral("LNAME"));
            name.setDataFieldDescript(QStringLiteral("Last Name"));
            name.setBounds(10, 10, 150, 20);
            const FilerOutcome out =
                TGLabelObjectFiler(labelObjectRegistry()).saveToFile({&name}, path);
            return StoreOutcome{out.ok, out.message};
        });
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
        screen_.emplace(*store_, designer_, PrintTableContext::of(&*address_, filtered));
        mainRecord_ = address_->recNo();
    }
    void expectTableGivenBack(const std::string& mainQuery) {
        EXPECT_EQ(mainQuery, address_->query());
        EXPECT_EQ(mainRecord_, address_->recNo());
    }
    TLabelSetupScreen& screen() { return *screen_; }

    NoDesigner designer_;
    std::optional<xbase::Table> address_;
    std::optional<TLabelSetupScreen> screen_;
    std::uint32_t mainRecord_ = 0;
};

}  // namespace

TEST_F(LabelPrintWindowTest, PreviewShowsTheFilteredRecordsFromTheFirstChosenPosition) {
    const std::string mainQuery = "LNAME <= 'Name35'";
    open(40, mainQuery, true);
    MessageScript messages;
    ScriptedRunner runner;
    // No printer: Print is refused before any dialog, Preview goes on.
    screen().printPanel().setPrinterSource([] { return SystemPrinters{}; });
    test::clickButton(screen(), "PrintNow");
    EXPECT_EQ(
        QStringList{
            "There are no installed printers.\nUnable to perform printer related operations"},
        messages.texts());
    EXPECT_TRUE(runner.opened.isEmpty());

    std::vector<RecordedPage> pages;
    QString caption;
    runner.steps = {
        [](QDialog& dialog) {  // position 0 is used already
            dialog.show();
            auto* drawing = dialog.findChild<QWidget*>(QStringLiteral("SheetDrawing"));
            const QRect first =
                SheetMiniature(LabelSetup::defaults(), drawing->logicalDpiX()).positionRect(0);
            QTest::mouseClick(drawing, Qt::LeftButton, {}, first.center());
            return acceptPositions(dialog);
        },
        [](QDialog& dialog) { return runStatus(dialog); },
        [&](QDialog& dialog) {
            auto& preview = dynamic_cast<TPreviewForm&>(dialog);
            pages = preview.job().pages;
            caption = preview.windowTitle();
            return false;
        },
    };
    test::clickButton(screen(), "Previewbutton");
    EXPECT_EQ((QStringList{"vm::TSelectSpecificLabels", "vm::TPrintStatus", "vm::TPreviewForm"}),
              runner.opened);
    EXPECT_EQ(QStringLiteral("Preview Labels"), caption);
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ(names(1, 29), texts(pages[0]));
    EXPECT_EQ(names(30, 35), texts(pages[1]));
    expectTableGivenBack(mainQuery);
    EXPECT_EQ(1, messages.texts().size());

    // The positions are kept for the next run.
    bool firstSelected = true;
    runner.opened.clear();
    runner.steps = {[&](QDialog& dialog) {
        firstSelected = dynamic_cast<TSelectSpecificLabels&>(dialog).mask().selected(0);
        return false;
    }};
    test::clickButton(screen(), "Previewbutton");
    EXPECT_FALSE(firstSelected);
    EXPECT_EQ(QStringList{"vm::TSelectSpecificLabels"}, runner.opened);
}

TEST_F(LabelPrintWindowTest, StopEndsThePreviewWhereItIs) {
    open(80, "", false);
    MessageScript messages;
    ScriptedRunner runner;
    QString ending;
    std::size_t previewPages = 0;
    int previewLabels = 0;
    runner.steps = {
        acceptPositions,
        [&](QDialog& dialog) {
            return runStatus(dialog, [&](TPrintStatus& status) {
                if (status.outcome() == TPrintStatus::Outcome::Running &&
                    status.statusText().contains(QStringLiteral("Page 2")) &&
                    !status.stopRequested()) {
                    status.findChild<QPushButton*>(QStringLiteral("StatusButton"))->click();
                }
                if (status.outcome() != TPrintStatus::Outcome::Running)
                    ending = status.statusText();
            });
        },
        [&](QDialog& dialog) {
            const RecordedJob& job = dynamic_cast<TPreviewForm&>(dialog).job();
            previewPages = job.pages.size();
            for (const RecordedPage& page : job.pages) previewLabels += int(page.texts().size());
            return false;
        },
    };
    test::clickButton(screen(), "Previewbutton");
    EXPECT_TRUE(runner.steps.empty());
    EXPECT_TRUE(ending.endsWith(QStringLiteral("\nPreview Stopped at page 2!")))
        << ending.toStdString();
    EXPECT_EQ(2u, previewPages);
    EXPECT_GT(previewLabels, 30);
    EXPECT_LT(previewLabels, 60);
    expectTableGivenBack("");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LabelPrintWindowTest, PrintSendsTheLabelsToTheChosenPrinter) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "the poppler tools are not installed";
    open(35, "", false);
    MessageScript messages;
    ScriptedRunner runner;
    const QString pdf = dir_.filePath(QStringLiteral("printed.pdf"));
    QStringList openedPrinters;
    screen().printPanel().setPrinterSource([] {
        return SystemPrinters{{"Office", "Hall"}, "Hall"};
    });
    screen().printPanel().setPrinterFactory([&](const QString& name) {
        openedPrinters << name;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    QString ending;
    runner.steps = {acceptPositions, [&](QDialog& dialog) {
                        return runStatus(
                            dialog, [&](TPrintStatus& status) { ending = status.statusText(); });
                    }};
    test::clickButton(screen(), "PrintNow");
    EXPECT_EQ(QStringList{"Hall"}, openedPrinters);  // the default printer
    EXPECT_EQ((QStringList{"vm::TSelectSpecificLabels", "vm::TPrintStatus"}), runner.opened);
    EXPECT_TRUE(ending.endsWith(QStringLiteral("\nLabel Print Completed!")))
        << ending.toStdString();
    const test::PdfProbe probe(pdf, dir_.path());
    EXPECT_EQ(QStringLiteral("2"), probe.info(QStringLiteral("Pages")));
    // Every record once, 30 on the first sheet and the rest on the second.
    QStringList printed;
    for (const auto& word : probe.words()) {
        printed << word.text;
        EXPECT_EQ(word.text <= QStringLiteral("Name30") ? 1 : 2, word.page)
            << word.text.toStdString();
    }
    printed.sort();
    EXPECT_EQ(names(1, 35), printed);
    EXPECT_TRUE(messages.texts().isEmpty());
    expectTableGivenBack("");
}

TEST_F(LabelPrintWindowTest, APaperThePrinterDoesNotHaveIsConfirmedFirst) {
    LabelSetup narrow = LabelSetup::defaults();
    narrow.sheetWidth = 8.0;  // Letter is 8.5 wide
    open(5, "", false, narrow);
    MessageScript messages;
    messages.answer(false);
    ScriptedRunner runner;
    screen().printPanel().setPrinterSource([] { return SystemPrinters{{"Office"}, "Office"}; });
    screen().printPanel().setPrinterFactory([&](const QString&) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir_.filePath(QStringLiteral("never.pdf")));
        return printer;
    });
    runner.steps = {acceptPositions};
    test::clickButton(screen(), "PrintNow");
    EXPECT_EQ(
        QStringList{"Unable to confirm that the paper size was set to\n\n8.00\" by 11.00\"\n\n"
                    "(you may have the wrong printer selected)\n\n"
                    "Would you like to try printing anyways?"},
        messages.texts());
    EXPECT_EQ(QStringList{"vm::TSelectSpecificLabels"}, runner.opened);  // No: no run
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("never.pdf"))));
    expectTableGivenBack("");
}

TEST_F(LabelPrintWindowTest, WhatToPrintPresortAndAMissingLayout) {
    open(5, "", false);
    auto* filter = screen().findChild<QRadioButton*>(QStringLiteral("rbQFilter"));
    auto* all = screen().findChild<QRadioButton*>(QStringLiteral("rbQAll"));
    auto* presort = screen().findChild<QCheckBox*>(QStringLiteral("PresortCheck"));
    // Without a filter in the main window there is none to match.
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_TRUE(all->isChecked());
    presort->setChecked(true);
    test::clickButton(screen(), "rbOnlyThis");
    EXPECT_FALSE(presort->isChecked());
    EXPECT_FALSE(presort->isEnabled());
    test::clickButton(screen(), "rbQAll");
    EXPECT_TRUE(presort->isEnabled());
    EXPECT_EQ(RecordChoice::All, screen().printPanel().request().choice);

    // Presorted: the presort window runs once, the order is announced, and
    // records without a ZIP (all of these) print last under "** Unknown",
    // which the user is told.
    MessageScript messages;
    ScriptedRunner runner;
    presort->setChecked(true);
    std::vector<RecordedPage> pages;
    const auto keepPreview = [&](QDialog& dialog) {
        pages = dynamic_cast<TPreviewForm&>(dialog).job().pages;
        return false;
    };
    const auto runSort = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    runner.steps = {acceptPositions, runSort, [](QDialog& d) { return runStatus(d); }, keepPreview};
    test::clickButton(screen(), "Previewbutton");
    ASSERT_EQ(2, messages.texts().size());
    EXPECT_EQ(QStringLiteral("Labels will print/preview in the following order:\n"
                             "  1. 5-Digit presort\n  2. 3-Digit presort\n  3. ADC presort"),
              messages.texts()[0]);
    EXPECT_EQ(QStringLiteral("5 records whose ZIP code could not be sorted came last, under "
                             "\"** Unknown\"."),
              messages.texts()[1]);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ((QStringList{"** Unknown", "Name05", "Name04", "Name03", "Name02", "Name01"}),
              texts(pages[0]));
    // The presort stands for the next run; another choice of records drops it.
    runner.opened.clear();
    runner.steps = {acceptPositions, [](QDialog& d) { return runStatus(d); }, keepPreview};
    test::clickButton(screen(), "Previewbutton");
    EXPECT_EQ((QStringList{"vm::TSelectSpecificLabels", "vm::TPrintStatus", "vm::TPreviewForm"}),
              runner.opened);
    messages.clear();
    runner.opened.clear();
    presort->setChecked(false);

    ASSERT_TRUE(QFile::remove(*store_->layoutPath(screen().current())));
    runner.steps = {acceptPositions};
    test::clickButton(screen(), "Previewbutton");
    EXPECT_EQ(QStringList{"Label definition file has been removed from the sysdata directory"},
              messages.texts());
    EXPECT_EQ(QStringList{"vm::TSelectSpecificLabels"}, runner.opened);
    expectTableGivenBack("");
}
