#include "envelopes/envelope_printer.h"

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QTemporaryDir>

#include "core/test_support.h"
#include "design/surface_dialogs.h"
#include "envelopes/envelope_sizes.h"

using namespace vm;

namespace {

QString sizeName(QPageSize::PageSizeId id) {
    return QPageSize(id).name();
}

// A settings file of its own for each test.
class EnvelopePrinterFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("VELMON.ini"); }
};

// Answers the print dialog in the user's place.
class DialogAnswer {
public:
    explicit DialogAnswer(SurfaceDialogs::Runner answer) : saved_(SurfaceDialogs::runner()) {
        SurfaceDialogs::runner() = std::move(answer);
    }
    ~DialogAnswer() { SurfaceDialogs::runner() = saved_; }

private:
    SurfaceDialogs::Runner saved_;
};

}  // namespace

TEST(EnvelopePrinterDevice, AnEntryNamesThePrinterBeforeItsPort) {
    const struct {
        const char* entry;
        const char* printer;
    } cases[] = {
        {"HP LaserJet 4 on LPT1:", "HP LaserJet 4"},
        {"Office ON ne00:", "Office"},
        {"Front Desk oN \\\\server", "Front Desk"},
        {"Salon Printer", "Salon Printer"},
        {"Back on one on two", "Back"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QString::fromLatin1(c.printer),
                  EnvelopePrinterDevice::printerNameOfEntry(QString::fromLatin1(c.entry)));
    }
}

TEST(EnvelopePrinterDevice, WithoutASystemPrinterItIsTheBuiltInOne) {
    for (const char* name : {"", "PDF file", "No Such Printer 9"}) {
        EnvelopePrinterDevice device{QString::fromLatin1(name)};
        EXPECT_TRUE(device.isBuiltIn()) << name;
        EXPECT_EQ("PDF file", device.printerName());
    }
    EnvelopePrinterDevice device;
    EXPECT_FALSE(device.selectPrinter("No Such Printer 9 on LPT1:"));
    EXPECT_EQ("PDF file", device.printerName());
    EXPECT_TRUE(device.selectPrinter("pdf file on FILE:"));
}

TEST(EnvelopePrinterDevice, BinAndPaperAreChosenByName) {
    EnvelopePrinterDevice device;
    EXPECT_TRUE(device.selectBin("envelope manual"));
    EXPECT_EQ("Envelope Manual", device.bin());
    EXPECT_TRUE(device.bins().contains(device.bin()));
    EXPECT_FALSE(device.selectBin("Tray 9"));
    EXPECT_EQ("Envelope Manual", device.bin());
    device.printer().setPaperSource(QPrinter::CustomSource);
    EXPECT_EQ("", device.bin());

    EXPECT_TRUE(device.selectPaper(sizeName(QPageSize::A5).toUpper()));
    EXPECT_EQ(sizeName(QPageSize::A5), device.paper());
    EXPECT_FALSE(device.selectPaper("Napkin"));
    EXPECT_EQ(sizeName(QPageSize::A5), device.paper());
    device.printer().setPageSize(QPageSize(QSizeF(3.3, 7.7), QPageSize::Inch));
    EXPECT_EQ("", device.paper());
}

TEST(EnvelopePrinterDevice, TheEnvelopePaperTurnsWithTheOrientation) {
    EnvelopePrinterDevice device;
    device.setOrientation(0);
    ASSERT_TRUE(device.setEnvelopePaper(kEnvelope10));
    EXPECT_EQ(0, device.orientation());
    EXPECT_NEAR(4.125, device.pageInches().width(), 0.01);
    EXPECT_NEAR(9.5, device.pageInches().height(), 0.01);
    device.setOrientation(1);
    EXPECT_EQ(1, device.orientation());
    EXPECT_NEAR(9.5, device.pageInches().width(), 0.01);
    EXPECT_NEAR(4.125, device.pageInches().height(), 0.01);
    EXPECT_TRUE(device.papers().contains(device.paper()));

    // A number that is no envelope leaves the paper alone.
    EXPECT_FALSE(device.setEnvelopePaper(1234));
    EXPECT_NEAR(9.5, device.pageInches().width(), 0.01);

    ASSERT_TRUE(device.setEnvelopePaper(38));
    EXPECT_NEAR(6.5, device.pageInches().width(), 0.01);
    EXPECT_NEAR(3.625, device.pageInches().height(), 0.01);
}

TEST(EnvelopePrinterDevice, ThePdfPagePrintsToItsEdges) {
    // Whatever margins a job asks for, the PDF page has no hardware margin.
    EnvelopePrinterDevice device;
    device.setEnvelopePaper(kEnvelope10);
    device.printer().setPageMargins(QMarginsF(20, 30, 40, 50), QPageLayout::Point);
    for (int orientation : {0, 1}) {
        device.setOrientation(orientation);
        EXPECT_EQ(QMarginsF(), device.unprintableInches());
    }
}

TEST_F(EnvelopePrinterFixture, SavedPreferencesComeBack) {
    EnvelopeFeed feed;
    feed.orientation = 0;
    feed.facing = 0;
    feed.position = 1;
    feed.clockWiseRotation = true;
    {
        EnvelopePrinterDevice device;
        device.selectPaper(sizeName(QPageSize::A5));
        device.selectBin("Manual");
        device.setOrientation(1);
        Settings settings(path());
        ASSERT_TRUE(device.savePreferences(settings, feed));
        const EnvelopePrinter stored = settings.envelopePrinter(0);
        EXPECT_EQ((EnvelopePrinter{"PDF file", "Manual", sizeName(QPageSize::A5), 1}), stored);
    }
    EnvelopePrinterDevice device;
    device.selectPaper(sizeName(QPageSize::Legal));
    device.selectBin("Auto");
    device.setOrientation(0);
    EXPECT_EQ(feed, device.loadPreferences(Settings(path())));
    EXPECT_EQ("PDF file", device.printerName());
    EXPECT_EQ("Manual", device.bin());
    EXPECT_EQ(sizeName(QPageSize::A5), device.paper());
    EXPECT_EQ(1, device.orientation());
}

TEST_F(EnvelopePrinterFixture, EmptyStoredValuesKeepTheDevices) {
    test::put(path(), "[Envelope Printer]\r\nPrinter=\r\nBin=\r\nPaper=\r\n");
    EnvelopePrinterDevice device;
    device.selectPaper(sizeName(QPageSize::A5));
    device.selectBin("Cassette");
    device.setOrientation(1);
    EXPECT_EQ(EnvelopeFeed{}, device.loadPreferences(Settings(path())));
    EXPECT_EQ("PDF file", device.printerName());
    EXPECT_EQ("Cassette", device.bin());
    EXPECT_EQ(sizeName(QPageSize::A5), device.paper());
    EXPECT_EQ(1, device.orientation());
}

TEST_F(EnvelopePrinterFixture, AGonePrinterOrPaperLeavesTheDevicesOwn) {
    test::put(path(),
              "[Envelope Printer]\r\nPrinter=Gone Printer on LPT2:\r\nBin=Chute\r\n"
              "Paper=Napkin\r\nOrientation=0\r\n");
    EnvelopePrinterDevice device;
    device.selectPaper(sizeName(QPageSize::B5));
    device.selectBin("Lower");
    device.setOrientation(1);
    device.loadPreferences(Settings(path()));
    EXPECT_EQ("PDF file", device.printerName());
    EXPECT_EQ("Lower", device.bin());
    EXPECT_EQ(sizeName(QPageSize::B5), device.paper());
    EXPECT_EQ(0, device.orientation());
}

TEST(PrinterSetup, ThePrintDialogWorksOnTheDevicesPrinter) {
    EnvelopePrinterDevice device;
    device.selectPaper(sizeName(QPageSize::Letter));
    QPrinter* shown = nullptr;
    {
        DialogAnswer answer([&](QDialog& dialog) {
            auto& print = dynamic_cast<QPrintDialog&>(dialog);
            shown = print.printer();
            print.printer()->setPageSize(QPageSize(QPageSize::A5));
            return true;
        });
        EXPECT_TRUE(runPrinterSetup(device, nullptr));
    }
    EXPECT_EQ(&device.printer(), shown);
    EXPECT_EQ(sizeName(QPageSize::A5), device.paper());

    DialogAnswer cancel([](QDialog&) { return false; });
    EXPECT_FALSE(runPrinterSetup(device, nullptr));
}
