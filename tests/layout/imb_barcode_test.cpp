// The Intelligent Mail barcode object: its code from the layout's tracking
// fields and the record, the bars on paper, the serial counter from piece to
// piece, the mark of a code that cannot be made, its size, its dialog and
// its place in a layout file.
#include "layout/imb_barcode.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "layout/barcode.h"
#include "layout/layout_units.h"
#include "layout/object_filer.h"
#include "layout/object_menu.h"
#include "layout/object_registry.h"
#include "print/print_job.h"
#include "test_host.h"

namespace vm {
namespace {

using layout::imb::encode;

// Printed dimensions are checked to the thousandth of an inch.
constexpr double kThousandth = 0.0005;

// A print run's host: one address record with a serial-number field.
class PrintHost : public test::TestHost {
public:
    PrintHost() {
        isPrinting = true;
        record = &row;
    }
    MemoryRecord row{{{"ZIP", "ZIP"}, {"STREET", "Street"}, {"PIECE", "Piece"}}};
};

// The object of the published example: barcode ID 01, service type 234,
// mailer ID 567094, the counter starting at 987654321.
std::unique_ptr<TGIMBarCode> exampleCode(LayoutHost& host) {
    auto code = newIMBarCode();
    code->setHost(&host);
    code->setServiceType("234");
    code->setBarcodeId("01");
    code->setMailerId("567094");
    code->setSerialStart(987654321);
    return code;
}

std::vector<QRectF> printedBars(TGIMBarCode& code, double x = 0, double y = 0) {
    PrintJob job;
    code.printObject(job, x, y);
    std::vector<QRectF> rects;
    for (const RecordedPage& page : job.recording().pages) {
        for (const DrawOp& op : page.ops) {
            if (const auto* shape = std::get_if<ShapeOp>(&op)) rects.push_back(shape->rect);
        }
    }
    return rects;
}

// The letters the printed bars stand for, read back from their heights.
std::string lettersOf(const std::vector<QRectF>& bars, double codeTop) {
    std::string letters;
    for (const QRectF& r : bars) {
        const bool up = r.top() < codeTop + 0.01;
        const bool down = r.bottom() > codeTop + 0.135;
        letters.push_back(up ? (down ? 'F' : 'A') : (down ? 'D' : 'T'));
    }
    return letters;
}

TEST(IMBarCode, PrintsTheBarsOfTheRecordsCodeAtTheirPlaceAndHeight) {
    PrintHost host;
    host.row.set("ZIP", "01234-5678");
    host.row.set("STREET", "91 MAIN ST");
    auto code = exampleCode(host);
    code->setLeft(96);  // one inch
    code->setTop(48);
    code->resetCounter();
    code->updateData();
    const std::string expected = encode("01234567094987654321", "01234567891").value();
    const std::vector<QRectF> bars = printedBars(*code, 0.5, 0.25);
    ASSERT_EQ(bars.size(), 65u);
    EXPECT_EQ(lettersOf(bars, 0.75), expected);

    // Every kind of bar: its left edge on the pitch, centred on the tracker's
    // middle 0.0725 inch below the code's top.
    const struct {
        char letter;
        double top, height;
    } kinds[] = {
        {'F', 0.75, 0.145}, {'A', 0.75, 0.0965}, {'D', 0.7985, 0.0965}, {'T', 0.7985, 0.048}};
    for (const auto& k : kinds) {
        const std::size_t i = expected.find(k.letter);
        ASSERT_NE(i, std::string::npos) << k.letter;
        EXPECT_NEAR(bars[i].left(), 1.5 + double(i) / 22, kThousandth) << k.letter;
        EXPECT_NEAR(bars[i].width(), 0.020, kThousandth) << k.letter;
        EXPECT_NEAR(bars[i].top(), k.top, kThousandth) << k.letter;
        EXPECT_NEAR(bars[i].height(), k.height, kThousandth) << k.letter;
    }
    EXPECT_NEAR(bars.back().right(), 1.5 + 64.0 / 22 + 0.020, kThousandth);
}

TEST(IMBarCode, CounterGivesEachPieceTheNextSerialAndStartsAgainOnReset) {
    PrintHost host;
    auto code = exampleCode(host);
    code->setSerialStart(41);
    const struct {
        const char* zip;
        const char* street;
        const char* routing;
    } pieces[] = {{"45402", "", "45402"},
                  {"45402-1235", "123 MAIN ST APT 4", "45402123504"},
                  {"", "1 ELM ST", ""}};
    for (int run = 0; run < 2; ++run) {
        code->resetCounter();
        int serial = 41;
        for (const auto& p : pieces) {
            host.row.set("ZIP", p.zip);
            host.row.set("STREET", p.street);
            code->updateData();
            const std::string tracking =
                "01234567094" + QString::number(serial).rightJustified(9, '0').toStdString();
            EXPECT_EQ(code->barLetters().toStdString(), encode(tracking, p.routing).value())
                << run << " " << p.zip;
            EXPECT_EQ(lettersOf(printedBars(*code), 0), encode(tracking, p.routing).value());
            code->nextRecord();
            ++serial;
        }
    }
}

TEST(IMBarCode, SerialFromAFieldIsZeroPaddedToTheMailerIdsWidth) {
    PrintHost host;
    auto code = exampleCode(host);
    code->setSerialSource(TIMbSerialSource::imbsField);
    code->setSerialField("PIECE");
    const struct {
        const char* mailerId;
        const char* piece;
        const char* tracking;  // nothing: no code
    } cases[] = {{"567094", "77", "01234567094000000077"},
                 {"567094", " 123456789 ", "01234567094123456789"},
                 {"123456789", "77", "01234123456789000077"},
                 {"123456789", "1234567", nullptr},
                 {"567094", "12-3", nullptr},
                 {"567094", "", nullptr}};
    for (const auto& c : cases) {
        code->setMailerId(c.mailerId);
        host.row.set("PIECE", c.piece);
        host.row.set("ZIP", "45402");
        code->updateData();
        code->nextRecord();  // the counter is not consulted
        const std::string expected = c.tracking ? encode(c.tracking, "45402").value() : "";
        EXPECT_EQ(code->barLetters().toStdString(), expected) << c.mailerId << " " << c.piece;
        EXPECT_EQ(printedBars(*code).size(), c.tracking ? 65u : 0u) << c.piece;
    }
}

struct InvalidCase {
    const char* name;
    std::function<void(TGIMBarCode&, MemoryRecord&)> spoil;
};

class InvalidCode : public testing::TestWithParam<InvalidCase> {};

// Red pixels of the object drawn on a white image.
int redPixels(TGIMBarCode& code) {
    QImage image(code.width(), code.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    code.paint(painter);
    painter.end();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
    }
    return red;
}

TEST_P(InvalidCode, PrintsNothingAndIsMarkedOnTheSurfaceOnly) {
    PrintHost host;
    host.row.set("ZIP", "45402-1235");
    auto code = exampleCode(host);
    code->resetCounter();
    code->updateData();
    ASSERT_EQ(printedBars(*code).size(), 65u);
    host.isPrinting = false;
    EXPECT_EQ(redPixels(*code), 0);

    GetParam().spoil(*code, host.row);
    host.isPrinting = true;
    code->updateData();
    EXPECT_TRUE(code->barLetters().isEmpty());
    EXPECT_TRUE(printedBars(*code).empty());
    host.isPrinting = false;
    code->updateData();
    EXPECT_GT(redPixels(*code), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, InvalidCode,
    testing::Values(
        InvalidCase{"SecondBarcodeIdDigitAbove4",
                    [](TGIMBarCode& c, MemoryRecord&) { c.setBarcodeId("05"); }},
        InvalidCase{"ShortServiceType",
                    [](TGIMBarCode& c, MemoryRecord&) { c.setServiceType("23"); }},
        InvalidCase{"SevenDigitMailerId",
                    [](TGIMBarCode& c, MemoryRecord&) { c.setMailerId("5670941"); }},
        InvalidCase{"CounterPastNineDigits",
                    [](TGIMBarCode& c, MemoryRecord&) {
                        c.setSerialStart(999999999);
                        c.nextRecord();
                    }},
        InvalidCase{"CounterPastSixDigits",
                    [](TGIMBarCode& c, MemoryRecord&) {
                        c.setMailerId("567094123");
                        c.setSerialStart(1000000);
                    }},
        InvalidCase{"NegativeCounter", [](TGIMBarCode& c, MemoryRecord&) { c.setSerialStart(-1); }},
        InvalidCase{"BadZip", [](TGIMBarCode&, MemoryRecord& r) { r.set("ZIP", "4540"); }}),
    [](const testing::TestParamInfo<InvalidCase>& info) { return info.param.name; });

TEST(IMBarCode, SizeIsAlwaysTheCodesAndZoomsWithTheSurface) {
    TGIMBarCode code;
    // 64 pitches and a bar wide, a full bar high, in whole pixels at 96 an inch.
    const QSize size(int(std::ceil((64.0 / 22 + 0.020) * 96)), int(std::ceil(0.145 * 96)));
    EXPECT_EQ(code.bounds().size(), size);
    EXPECT_EQ(TGIMBarCode::codeSize(), size);
    code.setBounds(10, 20, 500, 50);
    EXPECT_EQ(code.bounds(), QRect(QPoint(10, 20), size));
    code.setScale(1.5);
    EXPECT_EQ(code.width(), roundHalfEven(size.width() * 1.5));
    EXPECT_EQ(code.height(), roundHalfEven(size.height() * 1.5));
}

TEST(IMBarCode, SurfaceWithoutRecordValuesShowsTheLayoutsCode) {
    test::TestHost host;  // no record
    auto code = exampleCode(host);
    code->setSerialSource(TIMbSerialSource::imbsField);
    code->setSerialField("PIECE");
    code->updateData();
    EXPECT_EQ(code->barLetters().toStdString(), encode("01234567094000000001", "").value());
    EXPECT_EQ(redPixels(*code), 0);
    code->setMailerId("1");
    code->updateData();
    EXPECT_GT(redPixels(*code), 20);
}

TEST(IMBarCode, PropertiesEntryEditsTheSettingsThroughTheDialog) {
    PrintHost host;
    host.isPrinting = false;
    auto code = exampleCode(host);
    code->buildObjectMenu();
    QAction* entry = code->objectMenu()->find("Properties...");
    ASSERT_NE(entry, nullptr);

    const IMBarCodeSettings before = code->settings();
    entry->trigger();  // Cancel
    EXPECT_EQ(code->settings(), before);
    EXPECT_EQ(host.changes, 0);
    QStringList offered;
    for (const RecordField& f : host.answers.offeredRecordFields) offered << f.name;
    EXPECT_EQ(offered, QStringList({"ZIP", "STREET", "PIECE"}));

    IMBarCodeSettings chosen{"00", "300", "123456789", true, "PIECE", 5, "ZIP", ""};
    host.answers.imb = chosen;
    entry->trigger();
    EXPECT_EQ(code->settings(), chosen);
    EXPECT_EQ(code->serialSource(), TIMbSerialSource::imbsField);
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(host.refreshes, 1);
}

TEST(IMBarCode, NewOneStartsFromTheAddressFieldsAndBarcodeId00) {
    const auto code = newIMBarCode();
    EXPECT_EQ(code->barcodeId(), "00");
    EXPECT_EQ(code->zipCodeField(), "ZIP");
    EXPECT_EQ(code->addressField(), "STREET");
    EXPECT_EQ(code->serialSource(), TIMbSerialSource::imbsCounter);
    EXPECT_EQ(code->serialStart(), 1);
    EXPECT_EQ(code->serialText(), "1");
}

TEST(IMBarCode, LayoutFileKeepsEveryProperty) {
    QTemporaryDir dir;
    const QString path = dir.filePath("imb.lbl");
    TGLabelObjectFiler filer(layoutObjectRegistry());
    test::TestHost host;
    auto original = exampleCode(host);
    original->setName("Component0");
    original->setSettings({"12", "345", "123456789", true, "PIECE", 42, "POSTCODE", "ADDR1"});
    original->setBounds(30, 40, 1, 1);
    ASSERT_TRUE(filer.saveToFile({original.get()}, path).ok);

    TGLabelObjectFiler::Objects loaded;
    ASSERT_TRUE(filer.loadFromFile(path, {}, loaded).ok);
    ASSERT_EQ(loaded.size(), 1u);
    const auto* copy = dynamic_cast<const TGIMBarCode*>(loaded[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->settings(), original->settings());
    EXPECT_EQ(copy->bounds(), QRect(QPoint(30, 40), TGIMBarCode::codeSize()));
    EXPECT_EQ(filer.recordOf(*copy), filer.recordOf(*original));
}

}  // namespace
}  // namespace vm
