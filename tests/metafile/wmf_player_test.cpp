#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "metafile_fixture.h"

namespace vm::metafile {
namespace {

using namespace test;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

using DrawCase = DrawCaseOf<Wmf>;

// A red brush in the first free slot (0), selected.
Wmf redBrush() {
    Wmf wmf;
    wmf.add(kWmfCreateBrush, wmfBrush(0x0000FF)).add(kWmfSelectObject, {0});
    return wmf;
}

QByteArray points(std::initializer_list<QPoint> list) {
    QByteArray p;
    for (QPoint q : list) p += le16({std::int16_t(q.x()), std::int16_t(q.y())});
    return p;
}

class WmfDrawing : public testing::TestWithParam<DrawCase> {};

TEST_P(WmfDrawing, PutsColourWhereTheShapeIsAndNowhereElse) {
    expectProbes(GetParam().picture().bytes(), GetParam().probes);
}

INSTANTIATE_TEST_SUITE_P(
    Records, WmfDrawing,
    testing::Values(
        // Rectangles are given bottom, right, top, left.
        DrawCase{"Rectangle",
                 [] {
                     return redBrush().add(kWmfRectangle, {60, 60, 20, 20});
                 },
                 {{{40, 40}, kRed}, {{70, 70}, kWhite}, {{10, 10}, kWhite}}},
        DrawCase{"Ellipse",
                 [] {
                     return redBrush().add(kWmfEllipse, {90, 90, 10, 10});
                 },
                 {{{50, 50}, kRed}, {{14, 14}, kWhite}}},
        DrawCase{"Polygon",
                 [] {
                     return redBrush().add(kWmfPolygon,
                                           le16({3}) + points({{10, 10}, {90, 10}, {10, 90}}));
                 },
                 {{{25, 25}, kRed}, {{75, 75}, kWhite}}},
        DrawCase{"PolyPolygon",
                 [] {
                     return redBrush().add(kWmfPolyPolygon, le16({2, 4, 4}) + points({{10, 10},
                                                                                      {40, 10},
                                                                                      {40, 40},
                                                                                      {10, 40},
                                                                                      {60, 60},
                                                                                      {90, 60},
                                                                                      {90, 90},
                                                                                      {60, 90}}));
                 },
                 {{{25, 25}, kRed}, {{75, 75}, kRed}, {{50, 50}, kWhite}}},
        DrawCase{"LineWithAWidePen",
                 [] {
                     Wmf wmf;
                     wmf.add(kWmfCreatePen, le16({0, 6, 0}) + le32({0x0000FF}))
                         .add(kWmfSelectObject, {0})
                         .add(kWmfMoveTo, {10, 50})  // y, x
                         .add(kWmfLineTo, {90, 50});
                     return wmf;
                 },
                 {{{50, 50}, kRed}, {{40, 50}, kWhite}, {{50, 5}, kWhite}}},
        DrawCase{"WindowSetByTheRecords",
                 [] {
                     return redBrush()
                         .add(kWmfSetWindowOrg, {100, 100})  // y, x
                         .add(kWmfSetWindowExt, {1000, 1000})
                         .add(kWmfRectangle, {700, 700, 300, 300});
                 },
                 {{{40, 40}, kRed}, {{70, 70}, kWhite}, {{10, 10}, kWhite}}},
        DrawCase{"FreedSlotIsTakenFirst",
                 [] {
                     Wmf wmf;
                     wmf.add(kWmfCreateBrush, wmfBrush(0x0000FF))
                         .add(kWmfCreateBrush, wmfBrush(0xFF0000))
                         .add(kWmfDeleteObject, {0})
                         .add(kWmfCreateBrush, wmfBrush(0x00FF00))
                         .add(kWmfSelectObject, {0})
                         .add(kWmfRectangle, {60, 60, 20, 20});
                     return wmf;
                 },
                 {{{40, 40}, kGreen}}},
        DrawCase{"StretchedBitmap",
                 [] {
                     Wmf wmf;
                     wmf.add(kWmfStretchDib,
                             le32({0x00CC0020}) + le16({0, 2, 2, 0, 0, 100, 100, 0, 0}) +
                                 dib(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
                     return wmf;
                 },
                 {{{25, 25}, kRed}, {{75, 25}, kGreen}, {{25, 75}, kBlue}, {{75, 75}, kWhite}}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST(WmfText, IsDrawnBelowItsReferencePoint) {
    Wmf wmf;
    wmf.add(kWmfCreateFont, wmfFont(-40, "Liberation Sans"))
        .add(kWmfSelectObject, {0})
        .add(kWmfSetBkMode, {1})
        .add(kWmfTextOut, le16({2}) + QByteArray("HH") + le16({30, 10}));  // y, x
    const QImage image = drawn(wmf.bytes());
    int inside = 0, above = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool dark = qGray(image.pixel(x, y)) < 128;
            if (dark && y >= 33 && y < 70 && x >= 10 && x < 75) ++inside;
            if (dark && y < 28) ++above;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(above, 0);
}

void putU32(QByteArray& d, int at, std::uint32_t v) {
    qToLittleEndian(v, d.data() + at);
}

struct DamageCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

class DamagedWmf : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedWmf, DrawsNothing) {
    bool drew = true;
    const QImage image = drawn(GetParam().bytes(), &drew);
    EXPECT_FALSE(drew);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), kWhite);
    }
}

// Where the first record starts: after the placeable and standard headers.
constexpr int kFirstRecord = 22 + 18;

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedWmf,
    testing::Values(
        DamageCase{"HeaderCut", [] { return redBrush().bytes().left(30); }},
        DamageCase{"RecordOfLengthZero",
                   [] {
                       QByteArray d = redBrush().add(kWmfRectangle, {60, 60, 20, 20}).bytes();
                       putU32(d, kFirstRecord, 0);
                       return d;
                   }},
        DamageCase{"RecordLongerThanTheFile",
                   [] {
                       QByteArray d = redBrush().add(kWmfRectangle, {60, 60, 20, 20}).bytes();
                       // The rectangle follows the brush (7 words) and its selection (4).
                       putU32(d, kFirstRecord + 22, 0x7FFFFFFF);
                       return d;
                   }},
        DamageCase{"HugePointCount",
                   [] {
                       return redBrush()
                           .add(kWmfPolygon, le16({0x7FFF}) + points({{0, 0}, {100, 0}, {0, 100}}))
                           .bytes();
                   }},
        DamageCase{"PolygonCountsPastTheRecord",
                   [] {
                       return redBrush()
                           .add(kWmfPolyPolygon,
                                le16({2, 3, 3000}) + points({{0, 0}, {100, 0}, {0, 100}}))
                           .bytes();
                   }},
        DamageCase{"EmptyBoxAndNoWindow",
                   [] {
                       QByteArray d = redBrush().add(kWmfRectangle, {60, 60, 20, 20}).bytes();
                       d.replace(6, 8, le16({0, 0, 0, 0}));
                       return d;
                   }},
        DamageCase{"BitmapClaimingAHugeSize",
                   [] {
                       QByteArray bits = dib(2, 2, {0, 0, 0, 0});
                       putU32(bits, 4, 30000);
                       putU32(bits, 8, 30000);
                       Wmf wmf;
                       wmf.add(kWmfStretchDib,
                               le32({0x00CC0020}) + le16({0, 2, 2, 0, 0, 100, 100, 0, 0}) + bits);
                       return wmf.bytes();
                   }},
        DamageCase{
            "TextLongerThanItsRecord",
            [] {
                Wmf wmf;
                wmf.add(kWmfSetBkMode, {1}).add(kWmfTextOut, le16({0x7FFF}) + QByteArray("HH"));
                return wmf.bytes();
            }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vm::metafile
