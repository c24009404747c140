// envelopes list and envelopes print: the layouts of a sysdata folder as
// CSV, and a #10 envelope on paper with the address block, the POSTNET and
// the FIM where the layout puts them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "cli/cli_run.h"
#include "cli/gui_application.h"
#include "core/system_tables.h"
#include "envelopes/envelope_panel.h"
#include "envelopes/envelope_store.h"
#include "labels/address_table_fixture.h"
#include "layout/address_label.h"
#include "layout/barcode.h"
#include "layout/fim_barcode.h"
#include "layout/imb_barcode.h"
#include "layout/object_filer.h"
#include "layout/postnet_barcode.h"
#include "print/pdf_probe.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

namespace vm::cli {
namespace {

using test::Result;
using test::runCli;

// Dark runs along one row of a page image, between two x positions.
int darkRuns(const QImage& page, int y, int fromX, int toX) {
    int runs = 0;
    bool dark = false;
    for (int x = fromX; x < toX; ++x) {
        const bool now = qGray(page.pixel(x, y)) < 128;
        if (now && !dark) ++runs;
        dark = now;
    }
    return runs;
}

// The address block 4 inches in and 1 3/4 down, the POSTNET under it, the
// FIM at the top edge, and the Intelligent Mail code 3 1/8 inches down with
// a counter numbering the envelopes from 1.
StoreOutcome saveInvoiceLayout(const QString& path) {
    auto address = std::make_unique<TGDMultiLineAddressLabel>();
    address->setBounds(384, 168, 300, 80);
    auto postnet = std::make_unique<TGPostNetBarCode>();
    postnet->setZipCodeField(QStringLiteral("ZIP"));
    postnet->setAddressField(QStringLiteral("STREET"));
    postnet->setBounds(384, 264, 10, 10);
    auto fim = std::make_unique<TGFIMBarCode>();
    fim->setBounds(624, 0, 10, 10);
    auto imb = newIMBarCode();
    imb->setServiceType(QStringLiteral("040"));
    imb->setMailerId(QStringLiteral("123456"));
    imb->setBounds(384, 300, 10, 10);
    const FilerOutcome out =
        TGLabelObjectFiler(envelopeObjectRegistry())
            .saveToFile({address.get(), postnet.get(), fim.get(), imb.get()}, path);
    return {out.ok, out.message};
}

class EnvelopeCommands : public testing::Test {
protected:
    void SetUp() override {
        xbase::Table table = xbase::Table::create(dir_.filePath("ENVELOPE.DBF").toStdString(),
                                                  systemTable(SystemTable::Envelope).fields);
        table.createIndex({{"DESCRIPT", "UPPER(descript)"}});
        table.setOrder(1);
        EnvelopeStore store(table, dir_.path());
        EnvelopeLayout invoices;
        invoices.description = QStringLiteral("Invoices");
        ASSERT_TRUE(store.save(std::nullopt, invoices, saveInvoiceLayout).ok);
        EnvelopeLayout monarch;
        monarch.description = QStringLiteral("Monarch, gone");
        monarch.paperNumber = 37;
        monarch.layoutFile = QStringLiteral("BIN00077.E");
        table.append();
        table.setString("DESCRIPT", "Monarch, gone");
        table.setNumber(table.requireField("NUMBER"), 37);
        table.setString("BINARY", "BIN00077.E");
        table.commit();
    }
    const std::unique_ptr<QGuiApplication> app_ = guiApplicationIfNone();
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(EnvelopeCommands, ListShowsTheLayoutsWithTheirSizes) {
    const Result r = runCli({"envelopes", "list", "--sysdata", dir_.path().toStdString()});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(
        "Description,Size,Width,Height,Layout file\r\n"
        "Invoices,Envelope #10 4 1/8 x 9 1/2 inches,9.500,4.125,BIN00001.E\r\n"
        "\"Monarch, gone\",Envelope Monarch 3 7/8 x 7 1/2 inches,7.500,3.875,BIN00077.E\r\n",
        r.out);
}

TEST_F(EnvelopeCommands, PrintPutsTheAddressAndTheBarcodesWhereTheLayoutHasThem) {
    if (!vm::test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler tools are missing";
    std::optional<xbase::Table> addresses = vm::test::addressTable(dir_, {"Moreau", "Baker"});
    ASSERT_TRUE(addresses);
    for (addresses->first(); !addresses->eof(); addresses->next()) {
        addresses->setString("FNAME", "Ann");
        addresses->setString("STREET", "12 Elm St");
        addresses->setString("CITY", "Dayton");
        addresses->setString("STATE", "OH");
        addresses->setString("ZIP", "45402-1235");
        addresses->commit();
    }
    const std::string path = addresses->path().string();
    addresses->close();
    const std::string dir = dir_.path().toStdString();
    const std::string pdf = dir + "/out.pdf";
    Result r = runCli(
        {"envelopes", "print", path, "--layout", "invoices", "--pdf", pdf, "--sysdata", dir});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("2 envelopes written to " + pdf)) << r.err;

    const vm::test::PdfProbe probe(QString::fromStdString(pdf), dir_.path());
    EXPECT_EQ(QStringLiteral("2"), probe.info(QStringLiteral("Pages")));
    EXPECT_EQ(QStringLiteral("684 x 297 pts"), probe.info(QStringLiteral("Page size")));
    // The address block's first line starts at the block's corner.
    const QRectF name = probe.wordInches(QStringLiteral("Ann"));
    EXPECT_NEAR(4.0, name.left(), 0.05);
    EXPECT_NEAR(1.75, name.top(), 0.08);
    // The lines follow at the font's line height: name, street, city.
    EXPECT_NEAR(4.0, probe.wordInches(QStringLiteral("12")).left(), 0.01);
    EXPECT_NEAR(4.0, probe.wordInches(QStringLiteral("Dayton")).left(), 0.01);
    EXPECT_LT(name.top(), probe.wordInches(QStringLiteral("12")).top());
    EXPECT_LT(probe.wordInches(QStringLiteral("12")).top(),
              probe.wordInches(QStringLiteral("Dayton")).top());

    // At 300 dots an inch: the POSTNET of an 11-digit code (62 bars) along
    // the row just above the bars' foot, and the FIM's bars at the top edge.
    const QImage page = probe.rasterPage(1, 300);
    ASSERT_FALSE(page.isNull());
    int postnetRow = -1;
    for (int y = int(2.75 * 300) + 60; y > int(2.75 * 300); --y) {
        if (darkRuns(page, y, 4 * 300 - 10, 8 * 300) > 0) {
            postnetRow = y - 2;
            break;
        }
    }
    ASSERT_GT(postnetRow, 0) << "no barcode under the address";
    EXPECT_EQ(62, darkRuns(page, postnetRow, 4 * 300 - 10, 8 * 300));
    int firstBar = 4 * 300 - 10;
    while (qGray(page.pixel(firstBar, postnetRow)) >= 128) ++firstBar;
    EXPECT_NEAR(4.0, firstBar / 300.0, 0.01) << "the code starts at the object's left edge";
    EXPECT_GT(darkRuns(page, 30, int(6.5 * 300), int(7.5 * 300)), 0) << "no FIM at the top";

    // The Intelligent Mail bars read back from the page: every bar crosses
    // the tracker's middle; above and below it they are told apart.
    const int left = 4 * 300 - 10, right = 8 * 300;
    int middle = -1;
    for (int y = int(3.125 * 300); y < int(3.125 * 300) + 60 && middle < 0; ++y) {
        if (darkRuns(page, y, left, right) == 65) middle = y + 3;
    }
    ASSERT_GT(middle, 0) << "no 65 bars under the POSTNET";
    std::string bars;
    bool dark = false;
    for (int x = left; x < right; ++x) {
        const bool now = qGray(page.pixel(x, middle)) < 128;
        if (now && !dark) {
            int top = middle, bottom = middle;
            while (qGray(page.pixel(x + 2, top - 1)) < 128) --top;
            while (qGray(page.pixel(x + 2, bottom + 1)) < 128) ++bottom;
            const bool up = middle - top > 12, down = bottom - middle > 12;
            bars += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
        }
        dark = now;
    }
    // Envelope 1: serial 000000001; ZIP+4 and the street's delivery point.
    EXPECT_EQ(layout::imb::encode("00040123456000000001", "45402123512"), bars);

    for (const auto& [extra, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--layout", "Monarch, gone"},
              "Envelope definition file has been removed from the sysdata directory"},
             {{"--layout", "Nothing"}, "no envelope layout \"Nothing\""},
         }) {
        std::vector<std::string> args = {"envelopes", "print",     path, "--pdf",
                                         pdf,         "--sysdata", dir};
        args.insert(args.end(), extra.begin(), extra.end());
        r = runCli(args);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("velmontra-cli: " + error + "\n", r.err);
    }
    const std::pair<std::vector<std::string>, std::string> mistakes[] = {
        {{"envelopes"}, "envelopes needs list or print"},
        {{"envelopes", "show"}, "envelopes takes list or print, not show"},
        {{"envelopes", "print", path, "--pdf", pdf}, "envelopes print needs --layout DESCRIPTION"},
        {{"envelopes", "list", "--layout", "x"}, "envelopes list does not take --layout"},
    };
    for (const auto& [args, error] : mistakes) {
        r = runCli(args);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("velmontra-cli: " + error + "\n", r.err);
    }
}

}  // namespace vm::cli
