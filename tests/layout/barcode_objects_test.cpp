#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPainter>

#include "layout/fim_barcode.h"
#include "layout/layout_host.h"
#include "layout/object_menu.h"
#include "layout/postnet_barcode.h"
#include "layout/record_source.h"
#include "print/print_job.h"

namespace vm {
namespace {

// A surface that holds one record and counts change notifications.
class RecordHost : public LayoutHost {
public:
    bool printing() const override { return printing_; }
    const RecordSource* records() const override { return &record; }
    void layoutChanged(TGGraphicControl&) override { ++changes; }

    MemoryRecord record{{{"ZIP", "ZIP"}, {"STREET", "Street"}}};
    bool printing_ = true;
    int changes = 0;
};

std::vector<ShapeOp> shapes(const PrintJob& job) {
    std::vector<ShapeOp> ops;
    for (const RecordedPage& page : job.recording().pages) {
        for (const DrawOp& op : page.ops) {
            if (const auto* shape = std::get_if<ShapeOp>(&op)) ops.push_back(*shape);
        }
    }
    return ops;
}

struct PrintCase {
    const char* zip;
    const char* street;
    TPostNetBarCodeType type;
    std::size_t bars;
};

class PostNetPrinting : public testing::TestWithParam<PrintCase> {};

TEST_P(PostNetPrinting, PrintsTheRecordsCodeOrNothing) {
    const PrintCase& c = GetParam();
    RecordHost host;
    host.record.set("ZIP", c.zip);
    host.record.set("STREET", c.street);
    TGPostNetBarCode code;
    code.setHost(&host);
    code.setZipCodeField("ZIP");
    code.setAddressField("STREET");
    code.setBarCodeType(c.type);
    code.updateData();
    PrintJob job;
    code.printObject(job, 0.5, 0.25);
    EXPECT_EQ(shapes(job).size(), c.bars);
}

INSTANTIATE_TEST_SUITE_P(
    Records, PostNetPrinting,
    testing::Values(PrintCase{"45402-1235", "123 MAIN ST APT 4", TPostNetBarCodeType::pnbc11Digit,
                              62},
                    PrintCase{"45402-1235", "", TPostNetBarCodeType::pnbc9Digit, 52},
                    PrintCase{"45402-1235", "", TPostNetBarCodeType::pnbc5Digit, 32},
                    PrintCase{"45402", "123 MAIN ST", TPostNetBarCodeType::pnbc11Digit, 32},
                    PrintCase{"A1234", "", TPostNetBarCodeType::pnbc5Digit, 0},
                    PrintCase{"4540", "", TPostNetBarCodeType::pnbc5Digit, 0},
                    PrintCase{"", "", TPostNetBarCodeType::pnbc11Digit, 0}));

TEST(PostNetObject, BarsAreBlackRectanglesInInchesFromTheObjectsPlace) {
    RecordHost host;
    host.record.set("ZIP", "12345");
    TGPostNetBarCode code;
    code.setHost(&host);
    code.setZipCodeField("ZIP");
    code.setLeft(96);  // one inch
    code.setTop(48);
    code.updateData();
    PrintJob job;
    code.printObject(job, 0.5, 0.25);
    const std::vector<ShapeOp> ops = shapes(job);
    ASSERT_EQ(ops.size(), 32u);
    // Frame bar, then the first bar of 1: a half bar on the same baseline.
    EXPECT_NEAR(ops[0].rect.left(), 1.5, 1e-9);
    EXPECT_NEAR(ops[0].rect.top(), 0.75, 1e-9);
    EXPECT_NEAR(ops[0].rect.width(), 0.015, 1e-9);
    EXPECT_NEAR(ops[0].rect.height(), 0.125, 1e-9);
    EXPECT_NEAR(ops[1].rect.left(), 1.546, 1e-9);
    EXPECT_NEAR(ops[1].rect.top(), 0.82, 1e-9);
    EXPECT_NEAR(ops[1].rect.bottom(), 0.875, 1e-9);
    EXPECT_EQ(ops[0].brush.color, QColor(Qt::black));
    EXPECT_EQ(ops[0].brush.style, Qt::SolidPattern);
}

TEST(PostNetObject, UnknownZipFieldPrintsNothing) {
    RecordHost host;
    host.record.set("ZIP", "12345");
    TGPostNetBarCode code;
    code.setHost(&host);
    code.setZipCodeField("POSTCODE");
    code.updateData();
    PrintJob job;
    code.printObject(job, 0, 0);
    EXPECT_TRUE(shapes(job).empty());
}

// Runs of black pixels along one row of the image.
int blackRuns(const QImage& image, int y) {
    int runs = 0;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool black = qGray(image.pixel(x, y)) < 128;
        if (black && !inBar) ++runs;
        inBar = black;
    }
    return runs;
}

TEST(PostNetObject, SizeIsThePrintedExtentOfItsCodeType) {
    RecordHost host;
    host.printing_ = false;
    TGPostNetBarCode code;
    code.setHost(&host);
    code.buildObjectMenu();
    const struct {
        const char* entry;
        TPostNetBarCodeType type;
        int bars;
        int fullBars;
    } types[] = {{"5-Digit ZIP", TPostNetBarCodeType::pnbc5Digit, 32, 14},
                 {"ZIP+4", TPostNetBarCodeType::pnbc9Digit, 52, 22},
                 {"ZIP+4 + Delivery Point", TPostNetBarCodeType::pnbc11Digit, 62, 26}};
    for (const auto& t : types) {
        code.objectMenu()->find(t.entry)->trigger();
        code.menuOpening();
        EXPECT_EQ(code.barCodeType(), t.type);
        EXPECT_TRUE(code.objectMenu()->find(t.entry)->isChecked()) << t.entry;
        // (bars - 1) pitches plus one bar width, in whole pixels at 96 per inch.
        const double inches = (t.bars - 1) * 0.046 + 0.015;
        EXPECT_EQ(code.width(), int(std::ceil(inches * 96))) << t.entry;
        EXPECT_EQ(code.height(), 12);
        // The sample code on the surface has the type's bars.
        QImage image(code.width(), code.height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        code.paint(painter);
        painter.end();
        EXPECT_EQ(blackRuns(image, code.height() - 1), t.bars) << t.entry;
        EXPECT_EQ(blackRuns(image, 0), t.fullBars) << t.entry;
    }
    for (const auto& t : types) {
        if (t.type != code.barCodeType()) {
            EXPECT_FALSE(code.objectMenu()->find(t.entry)->isChecked());
        }
    }
    EXPECT_EQ(host.changes, 3);
}

TEST(PostNetObject, KeepsItsSizeWhenResizedAndZooms) {
    TGPostNetBarCode code;
    const QSize size = code.bounds().size();
    code.setBounds(10, 20, 500, 50);
    EXPECT_EQ(code.bounds(), QRect(QPoint(10, 20), size));
    code.setScale(2.0);
    EXPECT_EQ(code.width(), size.width() * 2);
    EXPECT_EQ(code.height(), size.height() * 2);
}

TEST(FimObject, PrintsTheBarsOfItsType) {
    const struct {
        TFIMBarCodeType type;
        std::vector<int> positions;
    } cases[] = {{TFIMBarCodeType::fimTypeA, {1, 3, 9, 15, 17}},
                 {TFIMBarCodeType::fimTypeB, {1, 5, 7, 11, 13, 17}},
                 {TFIMBarCodeType::fimTypeC, {1, 3, 7, 11, 15, 17}}};
    for (const auto& c : cases) {
        TGFIMBarCode fim;
        fim.setFimType(c.type);
        fim.setLeft(192);
        PrintJob job;
        fim.printObject(job, 1.0, 0.5);
        const std::vector<ShapeOp> ops = shapes(job);
        ASSERT_EQ(ops.size(), c.positions.size());
        for (std::size_t i = 0; i < ops.size(); ++i) {
            EXPECT_NEAR(ops[i].rect.left(), 3.0 + (c.positions[i] - 1) / 32.0, 1e-9);
            EXPECT_NEAR(ops[i].rect.width(), 1 / 32.0, 1e-9);
            EXPECT_NEAR(ops[i].rect.top(), 0.5, 1e-9);
            EXPECT_NEAR(ops[i].rect.height(), 0.5625, 1e-9);
        }
    }
}

TEST(FimObject, MenuSetsTheTypeAndTicksIt) {
    RecordHost host;
    host.printing_ = false;
    TGFIMBarCode fim;
    fim.setHost(&host);
    fim.buildObjectMenu();
    const QStringList captions = fim.objectMenu()->captions();
    EXPECT_EQ(captions.mid(captions.size() - 4),
              QStringList({"-", "Set FIM to Type A", "Set FIM to Type B", "Set FIM to Type C"}));
    fim.objectMenu()->find("Set FIM to Type C")->trigger();
    fim.menuOpening();
    EXPECT_EQ(fim.fimType(), TFIMBarCodeType::fimTypeC);
    EXPECT_TRUE(fim.objectMenu()->find("Set FIM to Type C")->isChecked());
    EXPECT_FALSE(fim.objectMenu()->find("Set FIM to Type A")->isChecked());
    EXPECT_EQ(host.changes, 1);
}

TEST(FimObject, DrawsItsBarsOnAFiveEighthsInchSquare) {
    TGFIMBarCode fim;
    EXPECT_EQ(fim.bounds().size(), QSize(60, 54));
    fim.setFimType(TFIMBarCodeType::fimTypeA);
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    fim.paint(painter);
    painter.end();
    EXPECT_EQ(fim.bounds().size(), QSize(60, 60));
    // Bars of 3 pixels at positions 1, 3, 9, 15, 17, 54 pixels high.
    EXPECT_EQ(blackRuns(image, 0), 5);
    EXPECT_EQ(blackRuns(image, 53), 5);
    EXPECT_EQ(blackRuns(image, 54), 0);
    EXPECT_EQ(qGray(image.pixel(4, 10)), 255);
    EXPECT_EQ(qGray(image.pixel(24, 10)), 0);
    EXPECT_EQ(qGray(image.pixel(26, 10)), 0);
    EXPECT_EQ(qGray(image.pixel(27, 10)), 255);
}

}  // namespace
}  // namespace vm
