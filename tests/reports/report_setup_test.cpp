// The Print Report window driven through its buttons: the pages and which
// buttons they offer, the user's reports with New, Clone and Delete, and
// Print and Preview of a built-in and a user's report through the status
// window, with the address table given back afterwards.
#include "reports/report_setup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/messages.h"
#include "core/system_tables.h"
#include "core/widget_probe.h"
#include "design/preview_form.h"
#include "design/scripted_runner.h"
#include "labels/address_table_fixture.h"
#include "layout/single_labels.h"
#include "print/pdf_probe.h"
#include "reports/report_layout.h"
#include "reports/report_printer.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace vm;
using test::clickButton;

namespace {

// Every design puts the last name in the detail band and saves.
class NameDesigner : public ReportDesigner {
public:
    // Records each call's report and isNew flag, then stamps the fixed description. Returning
    // accept stands for the user saving the design, and false for cancelling it.
    bool design(ReportDefinition& report, bool isNew, const std::optional<QString>&) override {
        designed.push_back({report, isNew});
        report.description = description;
        return accept;
    }
    // Writes a layout holding one data-field label bound to LNAME, on default page settings. The
    // outcome's ok flag and message are passed back as they are.
    StoreOutcome saveLayout(const QString& path) override {
        TGPDLabel name;
        name.setDataFieldName(QStringLiteral("LNAME"));
        name.setDataFieldDescript(QStringLiteral("Last Name"));
        name.setBounds(0, 2, 200, 18);
        const FilerOutcome saved = saveReportLayout(
            path, {TGLabelObjectFiler::ObjectRefs{}, {&name}, {}}, ReportSettings::newReport());
        return {saved.ok, saved.message};
    }
    std::vector<std::pair<ReportDefinition, bool>> designed;
    QString description = QStringLiteral("Members");
    bool accept = true;
};

// Each test gets a fresh temporary directory holding an empty report table under sysdata and a
// four-record address table.
class ReportSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sysdata")));
        sysdata_ = dir_.filePath(QStringLiteral("sysdata"));
        // The report table takes its fields from systemTable, so it has the layout the store reads
        // and writes.
        reports_.emplace(xbase::Table::create((sysdata_ + "/REPORT.DBF").toStdString(),
                                              systemTable(SystemTable::Report).fields));
        // The only index orders reports by upper-cased description, and setOrder(1) selects it so
        // the store sees reports in that order.
        reports_->createIndex({{"DESCRIPT", "UPPER(descript)"}});
        reports_->setOrder(1);
        store_.emplace(*reports_, sysdata_);
        // Ford is flagged deleted; Baker has no organisation.
        addresses_ = test::addressTable(dir_, {"Cole", "Dunn", "Baker", "Ford"});
        ASSERT_TRUE(addresses_);
        // Organisations are written only for these three, so Baker's stays empty and comes first
        // in organisation order.
        for (const char* name : {"Cole", "Dunn", "Ford"}) {
            addresses_->go(test::recordOf(*addresses_, QLatin1String(name)));
            addresses_->setString("ORG", std::string(name) + " Inc");
            if (QLatin1String(name) == QLatin1String("Ford")) {
                addresses_->setLogical(addresses_->requireField("ISDEL"), true);
            }
            addresses_->commit();
        }
        // The table is left on Dunn so tests can check that printing puts the record pointer back.
        addresses_->go(test::recordOf(*addresses_, QStringLiteral("Dunn")));
    }

    // mainFiltered tells the window whether the main window has a filter. The window's ini file is
    // placed in the temporary directory.
    TReportSetup& open(bool mainFiltered = false) {
        window_ = std::make_unique<TReportSetup>(*store_, designer_,
                                                 PrintTableContext::of(&*addresses_, mainFiltered),
                                                 dir_.filePath(QStringLiteral("VELMON.ini")));
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }
    // Index 1 of the notebook is the page of the user's reports.
    void showDesignerPage() { test::child<QTabWidget>(*window_, "Notebook")->setCurrentIndex(1); }
    bool enabled(const char* name) { return test::child<QWidget>(*window_, name)->isEnabled(); }
    bool visible(const char* name) { return test::child<QWidget>(*window_, name)->isVisible(); }

    // Runs Preview and returns the texts of the pages previewed.
    std::vector<QStringList> previewTexts(QStringList* opened = nullptr) {
        // Preview opens two dialogs in turn. The first step lets the status window run, and the
        // second copies the preview's recorded page texts and returns false to close it.
        test::ScriptedRunner runner;
        std::vector<QStringList> pages;
        runner.steps = {
            [](QDialog& dialog) { return test::runStatus(dialog); },
            [&](QDialog& dialog) {
                for (const RecordedPage& page : dynamic_cast<TPreviewForm&>(dialog).job().pages) {
                    QStringList texts;
                    for (const QString& t : page.texts()) texts << t.trimmed();
                    pages.push_back(texts);
                }
                return false;
            },
        };
        clickButton(*window_, "PreviewButton");
        // opened receives the class names of the dialogs in the order they opened, for tests that
        // check that sequence.
        if (opened) *opened = runner.opened;
        return pages;
    }

    QTemporaryDir dir_;
    QString sysdata_;
    std::optional<xbase::Table> reports_;
    std::optional<ReportStore> store_;
    std::optional<xbase::Table> addresses_;
    NameDesigner designer_;
    std::unique_ptr<TReportSetup> window_;
};

}  // namespace

// The built-in page is shown first, with Preview enabled and the record choice visible; the
// one-record-per-page option is hidden there.
TEST_F(ReportSetupTest, ThePageShownDecidesWhatCanBePrinted) {
    TReportSetup& window = open();
    EXPECT_TRUE(window.builtInPageShown());
    EXPECT_TRUE(enabled("PreviewButton"));
    EXPECT_TRUE(visible("WhatToPrint"));
    EXPECT_FALSE(visible("OneRecordPerPage"));
    // Without a filter in the main window its choice is off.
    EXPECT_FALSE(enabled("rbQFilter"));
    // Row 2 is the third built-in report, and selecting it fills the title field with its name.
    test::child<QListWidget>(window, "ReportList")->setCurrentRow(2);
    EXPECT_EQ(QStringLiteral("Report 3"), test::child<QLineEdit>(window, "TitleField")->text());

    // With no user reports yet, every action that needs a selected report is disabled and the
    // record choice is hidden. New then calls the designer once with isNew set and the placeholder
    // description. The saved report keeps the designer's description and the first layout file
    // name.
    showDesignerPage();
    for (const char* name : {"ModifyButton", "DeleteButton", "CloneButton", "ReportGrid",
                             "PrintButton", "PreviewButton"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    EXPECT_FALSE(visible("WhatToPrint"));
    clickButton(window, "NewButton");
    ASSERT_EQ(1u, designer_.designed.size());
    EXPECT_TRUE(designer_.designed[0].second);
    EXPECT_EQ(QStringLiteral("<new report>"), designer_.designed[0].first.description);
    ASSERT_TRUE(window.currentReport());
    EXPECT_EQ(QStringLiteral("Members"), window.currentReport()->report.description);
    EXPECT_TRUE(QFileInfo::exists(sysdata_ + "/BIN00001.R"));
    EXPECT_TRUE(enabled("ModifyButton"));
    EXPECT_TRUE(visible("WhatToPrint"));
    EXPECT_TRUE(visible("OneRecordPerPage"));
}

TEST_F(ReportSetupTest, CloneAndDeleteAskFirstAndTakeTheirFiles) {
    TReportSetup& window = open();
    showDesignerPage();
    clickButton(window, "NewButton");
    MessageScript messages;
    // The two scripted answers go to the two confirmations: the first Clone is declined, so only
    // the second adds a row, leaving two reports with the clone selected.
    messages.answer(false).answer(true);
    clickButton(window, "CloneButton");
    clickButton(window, "CloneButton");
    EXPECT_EQ(2, test::child<QTableWidget>(window, "ReportGrid")->rowCount());
    EXPECT_EQ(QStringLiteral("Clone of Members"), window.currentReport()->report.description);
    EXPECT_EQ((QStringList{"Clone \"Members\"?", "Clone \"Members\"?"}), messages.texts());
    EXPECT_EQ(QStringLiteral("CLONE"), messages.shown().front().caption);

    // Once confirmed, Delete removes the selected clone together with its layout file, leaving
    // only the original's BIN00001.R.
    messages.answer(true);
    clickButton(window, "DeleteButton");
    EXPECT_EQ(QStringLiteral("Delete \"Clone of Members\"?"), messages.texts().last());
    EXPECT_EQ(QStringList{"BIN00001.R"},
              QDir(sysdata_).entryList({QStringLiteral("*.R")}, QDir::Files));
}

TEST_F(ReportSetupTest, ABuiltInReportStartsAtTheFirstRecordOfItsOrderAndGivesTheTableBack) {
    // The main window's query would drop Cole, but rbQAll prints every undeleted record. The
    // table's query, position and order must all be as before once the preview ends.
    const std::string mainQuery = "LNAME <> 'Cole'";
    addresses_->setQuery(mainQuery);
    addresses_->go(test::recordOf(*addresses_, QStringLiteral("Dunn")));
    const std::uint32_t dunn = addresses_->recNo();
    TReportSetup& window = open(true);
    test::child<QListWidget>(window, "ReportList")->setCurrentRow(2);
    test::child<QRadioButton>(window, "rbQAll")->setChecked(true);
    QStringList opened;
    const auto pages = previewTexts(&opened);
    // Preview opens the print status window and then the preview form, and nothing else.
    EXPECT_EQ((QStringList{"vm::TPrintStatus", "vm::TPreviewForm"}), opened);
    ASSERT_EQ(1u, pages.size());
    // In organisation order from the first record: Baker, without one, too;
    // Ford, flagged deleted, not.
    const QStringList& texts = pages[0];
    EXPECT_TRUE(texts.contains(QStringLiteral("Report 3")));
    const auto at = [&](const char* text) { return texts.indexOf(QLatin1String(text)); };
    EXPECT_GE(at("Baker,"), 0);
    EXPECT_LT(at("Baker,"), at("Cole Inc"));
    EXPECT_LT(at("Cole Inc"), at("Dunn Inc"));
    EXPECT_LT(at("Ford Inc"), 0);
    EXPECT_EQ(mainQuery, addresses_->query());
    EXPECT_EQ(dunn, addresses_->recNo());
    // The order tag is back to LNAME after the report ran in organisation order.
    EXPECT_EQ(std::string("LNAME"), addresses_->orderTag());
}

// Removing the layout file after New leaves a stored report without its layout. Preview still
// runs, shows one message calling it missing, and yields a single page with no text.
TEST_F(ReportSetupTest, AUsersReportWithoutItsFilePrintsWithDefaultsAndSaysSo) {
    TReportSetup& window = open();
    showDesignerPage();
    clickButton(window, "NewButton");
    QFile::remove(sysdata_ + "/BIN00001.R");
    test::child<QRadioButton>(window, "rbQAll")->setChecked(true);
    MessageScript messages;
    const auto pages = previewTexts();
    ASSERT_EQ(1, messages.texts().size());
    EXPECT_TRUE(messages.texts().front().contains(QStringLiteral("missing")));
    ASSERT_EQ(1u, pages.size());
    EXPECT_TRUE(pages[0].isEmpty());
}

TEST_F(ReportSetupTest, PrintingAUsersReportOneRecordAPageGoesThroughThePrintDialog) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler tools are missing";
    TReportSetup& window = open();
    ASSERT_TRUE(window.printer().isBuiltIn());
    showDesignerPage();
    clickButton(window, "NewButton");
    test::child<QRadioButton>(window, "rbQAll")->setChecked(true);
    test::child<QCheckBox>(window, "OneRecordPerPage")->setChecked(true);
    const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
    test::ScriptedRunner runner;
    // The steps answer, in order, the print dialog, a file dialog that is given the PDF path, and
    // the status window; this is the sequence the test expects from the built-in printer checked
    // above.
    runner.steps = {
        [](QDialog&) { return true; },  // the print dialog
        [&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(pdf);
            return true;
        },
        [](QDialog& dialog) { return test::runStatus(dialog); },
    };
    clickButton(window, "PrintButton");
    ASSERT_EQ((QStringList{"QPrintDialog", "QFileDialog", "vm::TPrintStatus"}), runner.opened);
    const test::PdfProbe probe(pdf, dir_.path());
    // One record a page over Baker, Cole and Dunn gives three pages, since Ford is left out as
    // deleted. Each page holds only the last name that the designer's layout prints.
    EXPECT_EQ(QStringLiteral("3"), probe.info(QStringLiteral("Pages")));
    QStringList words;
    for (const auto& word : probe.words()) words << word.text;
    EXPECT_EQ((QStringList{"Baker", "Cole", "Dunn"}), words);

    // A cancelled print dialog prints nothing.
    runner.opened.clear();
    // The single step rejects the print dialog, so neither the file dialog nor the status window
    // opens.
    runner.steps = {[](QDialog&) { return false; }};
    clickButton(window, "PrintButton");
    EXPECT_EQ(QStringList{"QPrintDialog"}, runner.opened);
}
