#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "metafile_fixture.h"

namespace vm::metafile {
namespace {

using namespace test;

constexpr std::int32_t kRedRef = 0x0000FF;
constexpr std::int32_t kBlueRef = 0xFF0000;
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kWhite = qRgb(255, 255, 255);

using DrawCase = DrawCaseOf<Emf>;

// A red brush in handle 1, selected.
Emf redBrush() {
    Emf emf;
    emf.add(kEmfCreateBrush, {1, 0, kRedRef, 0}).add(kEmfSelectObject, {1});
    return emf;
}

// A red pen six units wide in handle 2, selected.
Emf redPen() {
    Emf emf;
    emf.add(kEmfCreatePen, {2, 0, 6, 0, kRedRef}).add(kEmfSelectObject, {2});
    return emf;
}

class EmfDrawing : public testing::TestWithParam<DrawCase> {};

TEST_P(EmfDrawing, PutsColourWhereTheShapeIsAndNowhereElse) {
    expectProbes(GetParam().picture().bytes(), GetParam().probes);
}

INSTANTIATE_TEST_SUITE_P(
    Records, EmfDrawing,
    testing::Values(
        DrawCase{"Rectangle",
                 [] {
                     return redBrush().add(kEmfRectangle, {20, 20, 60, 60});
                 },
                 {{{40, 40}, kRed}, {{70, 70}, kWhite}, {{10, 10}, kWhite}}},
        DrawCase{"Ellipse",
                 [] {
                     return redBrush().add(kEmfEllipse, {10, 10, 90, 90});
                 },
                 {{{50, 50}, kRed}, {{14, 14}, kWhite}, {{86, 86}, kWhite}}},
        DrawCase{"RoundRect",
                 [] {
                     return redBrush().add(kEmfRoundRect, {10, 10, 90, 90, 60, 60});
                 },
                 {{{50, 50}, kRed}, {{50, 12}, kRed}, {{12, 12}, kWhite}}},
        DrawCase{"Polygon16",
                 [] {
                     return redBrush().add(kEmfPolygon16,
                                           emfPolyParams({{10, 10}, {90, 10}, {10, 90}}, true));
                 },
                 {{{25, 25}, kRed}, {{75, 75}, kWhite}}},
        DrawCase{"Polygon32",
                 [] {
                     return redBrush().add(kEmfPolygon,
                                           emfPolyParams({{10, 10}, {90, 10}, {10, 90}}, false));
                 },
                 {{{25, 25}, kRed}, {{75, 75}, kWhite}}},
        DrawCase{"PolyPolygon16",
                 [] {
                     QByteArray p = le32({0, 0, 0, 0, 2, 8, 4, 4});
                     for (QPoint q :
                          {QPoint(10, 10), QPoint(40, 10), QPoint(40, 40), QPoint(10, 40),
                           QPoint(60, 60), QPoint(90, 60), QPoint(90, 90), QPoint(60, 90)}) {
                         p += le16({std::int16_t(q.x()), std::int16_t(q.y())});
                     }
                     return redBrush().add(kEmfPolyPolygon16, p);
                 },
                 {{{25, 25}, kRed}, {{75, 75}, kRed}, {{50, 50}, kWhite}, {{25, 75}, kWhite}}},
        DrawCase{"Polyline16",
                 [] {
                     return redPen().add(kEmfPolyline16, emfPolyParams({{10, 50}, {90, 50}}, true));
                 },
                 {{{50, 50}, kRed}, {{50, 40}, kWhite}, {{50, 60}, kWhite}}},
        DrawCase{"Polyline32",
                 [] {
                     return redPen().add(kEmfPolyline, emfPolyParams({{50, 10}, {50, 90}}, false));
                 },
                 {{{50, 50}, kRed}, {{40, 50}, kWhite}}},
        DrawCase{"MoveToLineTo",
                 [] {
                     return redPen().add(kEmfMoveTo, {50, 10}).add(kEmfLineTo, {50, 90});
                 },
                 {{{50, 50}, kRed}, {{40, 50}, kWhite}, {{50, 5}, kWhite}}},
        DrawCase{"WindowAndViewportExtents",
                 [] {
                     return redBrush()
                         .add(kEmfSetMapMode, {8})
                         .add(kEmfSetWindowExt, {1000, 1000})
                         .add(kEmfSetViewportExt, {100, 100})
                         .add(kEmfRectangle, {200, 200, 600, 600});
                 },
                 {{{40, 40}, kRed}, {{70, 70}, kWhite}, {{10, 10}, kWhite}}},
        DrawCase{"WindowOrigin",
                 [] {
                     return redBrush()
                         .add(kEmfSetWindowOrg, {50, 50})
                         .add(kEmfRectangle, {50, 50, 70, 70});
                 },
                 {{{10, 10}, kRed}, {{60, 60}, kWhite}}},
        DrawCase{"HandleUsedAgainAfterDelete",
                 [] {
                     return redBrush()
                         .add(kEmfDeleteObject, {1})
                         .add(kEmfCreateBrush, {1, 0, kBlueRef, 0})
                         .add(kEmfSelectObject, {1})
                         .add(kEmfRectangle, {20, 20, 60, 60});
                 },
                 {{{40, 40}, kBlue}}},
        DrawCase{"StockNullBrushLeavesTheInsideAlone",
                 [] {
                     return redBrush()
                         .add(kEmfSelectObject, {std::int32_t(0x80000005)})
                         .add(kEmfRectangle, {20, 20, 60, 60});
                 },
                 {{{40, 40}, kWhite}, {{20, 40}, qRgb(0, 0, 0)}}},
        DrawCase{"RestoredStateBringsTheBrushBack",
                 [] {
                     return redBrush()
                         .add(kEmfSaveDc, QByteArray())
                         .add(kEmfCreateBrush, {3, 0, kBlueRef, 0})
                         .add(kEmfSelectObject, {3})
                         .add(kEmfRestoreDc, {-1})
                         .add(kEmfRectangle, {20, 20, 60, 60});
                 },
                 {{{40, 40}, kRed}}},
        DrawCase{"UnknownRecordIsSkipped",
                 [] {
                     return redBrush().add(9999, {7, 7, 7}).add(kEmfRectangle, {20, 20, 60, 60});
                 },
                 {{{40, 40}, kRed}}},
        DrawCase{"StretchedBitmapKeepsItsRowsTheRightWayUp",
                 [] {
                     Emf emf;
                     emf.add(kEmfStretchDiBits,
                             emfStretchDiBits(QRect(0, 0, 100, 100), 2, 2,
                                              dib(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})));
                     return emf;
                 },
                 {{{25, 25}, kRed}, {{75, 25}, kGreen}, {{25, 75}, kBlue}, {{75, 75}, kWhite}}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

int darkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) ++dark;
        }
    }
    return dark;
}

TEST(EmfText, IsDrawnInItsFontBelowTheReferencePoint) {
    Emf emf;
    emf.add(kEmfCreateFont, emfFont(4, -40, "Liberation Sans"))
        .add(kEmfSelectObject, {4})
        .add(kEmfSetBkMode, {1})
        .add(kEmfTextOutW, emfText({10, 30}, "HH"));
    const QImage image = drawn(emf.bytes());
    // Capitals of a 40-unit em stand about 29 units tall from the top.
    EXPECT_GT(darkPixels(image, QRect(10, 33, 60, 20)), 100);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 100, 28)), 0);
    EXPECT_EQ(darkPixels(image, QRect(0, 75, 100, 25)), 0);
}

TEST(EmfText, CentredOnTheReferencePointWhenAligned) {
    Emf emf;
    emf.add(kEmfCreateFont, emfFont(4, -40, "Liberation Sans"))
        .add(kEmfSelectObject, {4})
        .add(kEmfSetBkMode, {1})
        .add(kEmfSetTextAlign, {6})
        .add(kEmfTextOutW, emfText({50, 30}, "H"));
    const QImage image = drawn(emf.bytes());
    EXPECT_GT(darkPixels(image, QRect(42, 35, 16, 20)), 20);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 38, 100)), 0);
    EXPECT_EQ(darkPixels(image, QRect(62, 0, 38, 100)), 0);
}

// -- Damage ---------------------------------------------------------------------

void putI32(QByteArray& d, int at, std::int32_t v) {
    qToLittleEndian(v, d.data() + at);
}

struct DamageCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

class DamagedEmf : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedEmf, DrawsNothing) {
    bool drew = true;
    const QImage image = drawn(GetParam().bytes(), &drew);
    EXPECT_FALSE(drew);
    EXPECT_EQ(darkPixels(image, image.rect()), 0);
    EXPECT_EQ(image.pixel(50, 50), kWhite);
}

QByteArray damagedRectangle(const std::function<void(QByteArray&)>& damage) {
    QByteArray d = redBrush().add(kEmfRectangle, {0, 0, 100, 100}).bytes();
    damage(d);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedEmf,
    testing::Values(
        DamageCase{"TruncatedInsideARecord",
                   [] {
                       return redBrush().add(kEmfRectangle, {0, 0, 100, 100}).bytes().left(130);
                   }},
        DamageCase{"HeaderOnly", [] { return Emf().bytes().left(60); }},
        DamageCase{"RecordOfLengthZero",
                   [] {
                       // The length sits right after the brush and its selection.
                       return damagedRectangle(
                           [](QByteArray& d) { putI32(d, 88 + 24 + 12 + 4, 0); });
                   }},
        DamageCase{"RecordLongerThanTheFile",
                   [] {
                       return damagedRectangle(
                           [](QByteArray& d) { putI32(d, 88 + 24 + 12 + 4, 0x7FFFFFF0); });
                   }},
        DamageCase{"NoFrameNoBounds",
                   [] {
                       return damagedRectangle([](QByteArray& d) {
                           for (int at = 8; at < 40; at += 4) putI32(d, at, 0);
                       });
                   }},
        DamageCase{"ZeroMillimetres",
                   [] { return damagedRectangle([](QByteArray& d) { putI32(d, 80, 0); }); }},
        DamageCase{"HugePointCount",
                   [] {
                       QByteArray p = le32({0, 0, 0, 0, 0x7FFFFFFF});
                       p += le16({0, 0, 100, 0, 100, 100});
                       return redBrush().add(kEmfPolygon16, p).bytes();
                   }},
        DamageCase{"PolygonCountsThatDoNotAddUp",
                   [] {
                       QByteArray p = le32({0, 0, 0, 0, 2, 8, 4, 40000});
                       for (int i = 0; i < 8; ++i) p += le16({std::int16_t(i * 10), 50});
                       return redBrush().add(kEmfPolyPolygon16, p).bytes();
                   }},
        DamageCase{"HugePolygonCount",
                   [] {
                       return redBrush()
                           .add(kEmfPolyPolygon16, le32({0, 0, 0, 0, 0x40000000, 4, 4}))
                           .bytes();
                   }},
        DamageCase{"BitmapClaimingAHugeSize",
                   [] {
                       QByteArray bits = dib(2, 2, {0, 0, 0, 0});
                       putI32(bits, 4, 100000);
                       putI32(bits, 8, 100000);
                       Emf emf;
                       emf.add(kEmfStretchDiBits,
                               emfStretchDiBits(QRect(0, 0, 100, 100), 2, 2, bits));
                       return emf.bytes();
                   }},
        DamageCase{"BitmapWithTooFewBits",
                   [] {
                       Emf emf;
                       emf.add(kEmfStretchDiBits,
                               emfStretchDiBits(QRect(0, 0, 100, 100), 2, 2,
                                                dib(2, 2, {0, 0, 0, 0}).left(44)));
                       return emf.bytes();
                   }},
        DamageCase{"BitmapOutsideItsRecord",
                   [] {
                       Emf emf;
                       QByteArray p =
                           emfStretchDiBits(QRect(0, 0, 100, 100), 2, 2, dib(2, 2, {0, 0, 0, 0}));
                       putI32(p, 40, 0x7FFFFFF0);  // the header's offset
                       emf.add(kEmfStretchDiBits, p);
                       return emf.bytes();
                   }},
        DamageCase{"BitmapOfZeroSize",
                   [] {
                       Emf emf;
                       emf.add(kEmfStretchDiBits,
                               emfStretchDiBits(QRect(0, 0, 100, 100), 0, 0, dib(0, 0, {})));
                       return emf.bytes();
                   }},
        DamageCase{"TextLongerThanItsRecord",
                   [] {
                       QByteArray p = emfText({10, 10}, "HH");
                       putI32(p, 36, 0x7FFFFFFF);  // the character count
                       Emf emf;
                       emf.add(kEmfSetBkMode, {1}).add(kEmfTextOutW, p);
                       return emf.bytes();
                   }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vm::metafile
