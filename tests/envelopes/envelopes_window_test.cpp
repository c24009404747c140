// The Print Envelope window driven through its buttons: the layout list
// with New, Clone and Delete, and the print half through the confirmation,
// the status window and the preview or the printer, with the address table
// given back afterwards.
#include "envelopes/envelopes_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/messages.h"
#include "core/system_tables.h"
#include "core/widget_probe.h"
#include "design/preview_form.h"
#include "design/preview_records.h"
#include "design/scripted_runner.h"
#include "envelopes/envelope_panel.h"
#include "envelopes/envelope_print_panel.h"
#include "envelopes/envelope_printer.h"
#include "labels/address_table_fixture.h"
#include "layout/single_labels.h"
#include "print/pdf_probe.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace vm;
using test::clickButton;

namespace {

// Every design draws one rectangle and saves.
class RectangleDesigner : public EnvelopeDesigner {
public:
    bool design(EnvelopeLayout& layout, bool isNew, const std::optional<QString>& path) override {
        designed.push_back({layout, isNew});
        surface_ = std::make_unique<TEnvelopePanel>();
        if (path) surface_->loadFromFile(*path);
        surface_->setPanelState(TLPanelState::psRectangle);
        surface_->dropObject(QRect(10, 10, 60, 30));
        return true;
    }
    StoreOutcome saveLayout(const QString& path) override {
        const FilerOutcome saved = surface_->saveToFile(path);
        return {saved.ok, saved.message};
    }
    std::vector<std::pair<EnvelopeLayout, bool>> designed;

private:
    std::unique_ptr<TEnvelopePanel> surface_;
};

class EnvelopesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sysdata")));
        sysdata_ = dir_.filePath(QStringLiteral("sysdata"));
        envelopes_.emplace(xbase::Table::create((sysdata_ + "/ENVELOPE.DBF").toStdString(),
                                                systemTable(SystemTable::Envelope).fields));
        envelopes_->createIndex({{"DESCRIPT", "UPPER(descript)"}});
        envelopes_->setOrder(1);
        store_.emplace(*envelopes_, sysdata_);
    }

    // Address records Cole, Dunn, Eames, Ford (Ford deleted), and a layout
    // "Letters" for #10 envelopes with the last name at 1 inch, 2 inches.
    void withRecordsAndLayout(const std::string& mainQuery = {}) {
        addresses_ = test::addressTable(dir_, {"Cole", "Dunn", "Eames", "Ford"});
        ASSERT_TRUE(addresses_);
        addresses_->go(test::recordOf(*addresses_, QStringLiteral("Ford")));
        addresses_->setLogical(addresses_->requireField("ISDEL"), true);
        addresses_->commit();
        addresses_->setQuery(mainQuery);
        addresses_->go(test::recordOf(*addresses_, QStringLiteral("Dunn")));
        EnvelopeLayout layout;
        layout.description = QStringLiteral("Letters");
        ASSERT_TRUE(store_
                        ->save(std::nullopt, layout,
                               [](const QString& path) {
                                   TEnvelopePanel surface;
                                   auto name = std::make_unique<TGPDLabel>();
                                   name->setDataFieldName(QStringLiteral("LNAME"));
                                   name->setDataFieldDescript(QStringLiteral("Last Name"));
                                   surface.addObject(std::move(name), QRect(96, 192, 150, 20));
                                   const FilerOutcome saved = surface.saveToFile(path);
                                   return StoreOutcome{saved.ok, saved.message};
                               })
                        .ok);
    }

    TVLEnvelopes& open(bool mainFiltered = false) {
        context_ = PrintTableContext::of(addresses_ ? &*addresses_ : nullptr, mainFiltered);
        if (addresses_) preview_ = std::make_unique<TablePreviewRecords>(*addresses_);
        window_ = std::make_unique<TVLEnvelopes>(
            *store_, designer_, [this](int) { return chosenSize_; }, context_, preview_.get(),
            dir_.filePath(QStringLiteral("VELMON.ini")));
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }

    bool enabled(const char* name) { return test::child<QWidget>(*window_, name)->isEnabled(); }

    QTemporaryDir dir_;
    QString sysdata_;
    std::optional<xbase::Table> envelopes_;
    std::optional<EnvelopeStore> store_;
    std::optional<xbase::Table> addresses_;
    PrintTableContext context_;
    std::unique_ptr<TablePreviewRecords> preview_;
    RectangleDesigner designer_;
    std::optional<int> chosenSize_ = 37;
    std::unique_ptr<TVLEnvelopes> window_;
};

QStringList texts(const RecordedPage& page) {
    QStringList list;
    for (const QString& t : page.texts()) list << t.trimmed();
    return list;
}

bool hasRedDottedOutline(const RecordedPage& page) {
    for (const DrawOp& op : page.ops) {
        const auto* shape = std::get_if<ShapeOp>(&op);
        if (shape && shape->pen.color == QColor(255, 0, 0) && shape->pen.style == Qt::DotLine) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(EnvelopesWindowTest, AnEmptyListOffersOnlyNewAndNewStoresTheChosenSize) {
    TVLEnvelopes& window = open();
    for (const char* name : {"ModifyButton", "CloneButton", "DeleteButton", "EnvelopeGrid",
                             "PrintNow", "Previewbutton"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    EXPECT_TRUE(enabled("NewButton"));
    EXPECT_EQ(QStringLiteral("Envelope #10"), window.current().description);
    EXPECT_EQ(20, window.current().paperNumber);

    clickButton(window, "NewButton");
    ASSERT_EQ(1u, designer_.designed.size());
    EXPECT_TRUE(designer_.designed[0].second);
    EXPECT_EQ(37, designer_.designed[0].first.paperNumber);
    EXPECT_EQ(QStringLiteral("<New envelope>"), window.current().description);
    EXPECT_EQ(37, window.current().paperNumber);
    EXPECT_EQ(QStringLiteral("BIN00001.E"), window.current().layoutFile);
    EXPECT_TRUE(QFileInfo::exists(sysdata_ + "/BIN00001.E"));
    EXPECT_TRUE(enabled("ModifyButton"));
    // The miniature shows the Monarch envelope at 30 %.
    EXPECT_EQ(QSize(216, 112), window.miniature().size());
    EXPECT_EQ(1u, window.miniature().objects().size());

    // Cancel in the size chooser makes nothing.
    chosenSize_.reset();
    clickButton(window, "NewButton");
    EXPECT_EQ(1u, designer_.designed.size());
    clickButton(window, "ReturnButton");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(EnvelopesWindowTest, CloneAndDeleteAskFirst) {
    withRecordsAndLayout();
    TVLEnvelopes& window = open();
    MessageScript messages;
    messages.answer(false).answer(true);
    clickButton(window, "CloneButton");
    EXPECT_EQ(1, window.findChild<QTableWidget*>(QStringLiteral("EnvelopeGrid"))->rowCount());
    clickButton(window, "CloneButton");
    EXPECT_EQ(2, window.findChild<QTableWidget*>(QStringLiteral("EnvelopeGrid"))->rowCount());
    EXPECT_EQ(QStringLiteral("Clone of Letters"), window.current().description);
    EXPECT_EQ((QStringList{"Clone \"Letters\"?", "Clone \"Letters\"?"}), messages.texts());

    messages.answer(true);
    clickButton(window, "DeleteButton");
    EXPECT_EQ(QStringLiteral("Delete \"Clone of Letters\"?"), messages.texts().last());
    EXPECT_EQ(QStringList{"BIN00001.E"},
              QDir(sysdata_).entryList({QStringLiteral("*.E")}, QDir::Files));
}

TEST_F(EnvelopesWindowTest, PreviewOfAllRecordsOutlinesEachPageAndGivesTheTableBack) {
    const std::string mainQuery = "LNAME <> 'Cole'";
    withRecordsAndLayout(mainQuery);
    TVLEnvelopes& window = open(true);
    MessageScript messages;
    test::ScriptedRunner runner;
    std::vector<RecordedPage> pages;
    QString caption;
    runner.steps = {
        [](QDialog& dialog) {
            clickButton(dialog, "OkButton");
            return dialog.result() == QDialog::Accepted;
        },
        [](QDialog& dialog) { return test::runStatus(dialog); },
        [&](QDialog& dialog) {
            auto& preview = dynamic_cast<TPreviewForm&>(dialog);
            pages = preview.job().pages;
            caption = preview.windowTitle();
            return false;
        },
    };
    test::child<QRadioButton>(window, "rbQAll")->setChecked(true);
    clickButton(window, "Previewbutton");
    EXPECT_EQ((QStringList{"vm::TEnvelopePrePrint", "vm::TPrintStatus", "vm::TPreviewForm"}),
              runner.opened);
    EXPECT_EQ(QStringLiteral("Preview Envelope"), caption);
    // Every record but the deleted one, whatever the main window's filter.
    ASSERT_EQ(3u, pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(QStringList{(QStringList{"Cole", "Dunn", "Eames"}[int(i)])}, texts(pages[i]));
        EXPECT_TRUE(hasRedDottedOutline(pages[i])) << i;
    }
    EXPECT_EQ(mainQuery, addresses_->query());
    EXPECT_EQ(test::recordOf(*addresses_, QStringLiteral("Dunn")), addresses_->recNo());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EnvelopesWindowTest, PrintingTheCurrentRecordPutsOneEnvelopeOnPaperWithoutOutline) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler tools are missing";
    withRecordsAndLayout();
    TVLEnvelopes& window = open();
    const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(window.printPanel().device().isBuiltIn());
    test::ScriptedRunner runner;
    runner.steps = {
        [](QDialog& dialog) {
            clickButton(dialog, "OkButton");
            return true;
        },
        [&](QDialog& dialog) {  // the built-in printer asks for the file
            dynamic_cast<QFileDialog&>(dialog).selectFile(pdf);
            return true;
        },
        [](QDialog& dialog) { return test::runStatus(dialog); },
    };
    // Start from current record changes nothing for the current record alone.
    test::child<QAbstractButton>(window, "StartCurrentCheck")->setChecked(true);
    clickButton(window, "PrintNow");
    ASSERT_EQ((QStringList{"vm::TEnvelopePrePrint", "QFileDialog", "vm::TPrintStatus"}),
              runner.opened);
    const test::PdfProbe probe(pdf, dir_.path());
    EXPECT_EQ(QStringLiteral("1"), probe.info(QStringLiteral("Pages")));
    const auto words = probe.words();
    ASSERT_EQ(1u, words.size());
    EXPECT_EQ(QStringLiteral("Dunn"), words[0].text);
    // The page is the #10 envelope lying wide, the name where the layout has it.
    const QStringList points = probe.info(QStringLiteral("Page size")).split(QLatin1Char(' '));
    ASSERT_GE(points.size(), 3);
    EXPECT_NEAR(9.5, points[0].toDouble() / 72, 0.01);
    EXPECT_NEAR(4.125, points[2].toDouble() / 72, 0.01);
    EXPECT_NEAR(1.0, words[0].inches.left(), 0.05);
    EXPECT_NEAR(2.0, words[0].inches.top(), 0.05);
}

TEST_F(EnvelopesWindowTest, AMissingLayoutFileIsToldAndNothingPrints) {
    withRecordsAndLayout();
    TVLEnvelopes& window = open();
    ASSERT_TRUE(QFile::remove(sysdata_ + "/BIN00001.E"));
    MessageScript messages;
    test::ScriptedRunner runner;
    clickButton(window, "Previewbutton");
    EXPECT_TRUE(runner.opened.isEmpty());
    EXPECT_EQ(QStringList{"Envelope definition file has been removed from the sysdata directory"},
              messages.texts());
}
