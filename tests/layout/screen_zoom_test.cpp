#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "layout/line_shape.h"
#include "layout/multi_line_labels.h"
#include "layout/shapes.h"
#include "layout/single_labels.h"
#include "layout/symbol_font.h"

namespace vm {
namespace {

// The smallest rectangle holding every dark pixel.
QRect inkBounds(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QRect paintAtZoom(TGGraphicControl& object, double zoom) {
    object.setScale(zoom);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        object.paintAt(painter);
    }
    const QRect ink = inkBounds(image);
    object.setScale(1.0);
    return ink;
}

struct ZoomCase {
    const char* name;
    std::function<std::unique_ptr<TGGraphicControl>()> make;
};

class ScreenZoom : public ::testing::TestWithParam<ZoomCase> {};

// What is drawn at 1.5 is what is drawn at 1.0, scaled: place and size agree
// within the rounding of whole pixels and whole point sizes.
TEST_P(ScreenZoom, DrawsTheSameThingScaled) {
    auto object = GetParam().make();
    const QRect at1 = paintAtZoom(*object, 1.0);
    const QRect at15 = paintAtZoom(*object, 1.5);
    ASSERT_FALSE(at1.isEmpty());
    const double slack = 3;
    EXPECT_NEAR(at15.left(), at1.left() * 1.5, slack);
    EXPECT_NEAR(at15.top(), at1.top() * 1.5, slack);
    EXPECT_NEAR(at15.width(), at1.width() * 1.5, slack + at1.width() * 0.05);
    EXPECT_NEAR(at15.height(), at1.height() * 1.5, slack + at1.height() * 0.1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenZoom,
                         ::testing::Values(ZoomCase{"label",
                                                    [] {
                                                        auto l = std::make_unique<TGPLabel>();
                                                        l->setBounds(40, 30, 142, 33);
                                                        l->setCaption("Hello Mail");
                                                        return l;
                                                    }},
                                           ZoomCase{"label_3d",
                                                    [] {
                                                        auto l = std::make_unique<TGPLabel>();
                                                        l->setBounds(40, 30, 142, 33);
                                                        l->setCaption("Shadowed");
                                                        l->setDepthShadow(3);
                                                        l->setColorShadow(0);
                                                        return l;
                                                    }},
                                           ZoomCase{"rotated_label",
                                                    [] {
                                                        auto l = std::make_unique<TGPLabel>();
                                                        l->setBounds(40, 30, 142, 33);
                                                        l->setCaption("Upwards");
                                                        l->setAngle(90);
                                                        return l;
                                                    }},
                                           ZoomCase{"multi_line",
                                                    [] {
                                                        auto l =
                                                            std::make_unique<TGMultiLineLabel>();
                                                        l->setBounds(20, 50, 190, 60);
                                                        l->setItems({"First line", "Second"});
                                                        return l;
                                                    }},
                                           ZoomCase{"ellipse",
                                                    [] {
                                                        auto s = std::make_unique<TGLabelShapes>();
                                                        s->setBounds(30, 40, 100, 60);
                                                        s->setShape(TShapeType::stEllipse);
                                                        return s;
                                                    }},
                                           ZoomCase{"line",
                                                    [] {
                                                        auto s = std::make_unique<TGLineShape>();
                                                        s->setBounds(30, 40, 100, 60);
                                                        s->setLineStyle(
                                                            TLineStyle::stAngleSlopingDown);
                                                        return s;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mapped symbols have glyphs in the font they are drawn with (a letter of
// another script may come from the system's font fallback).
TEST(SymbolFont, FallbackFontHoldsEveryMappedSymbol) {
    const QFontMetrics fm{QFont(symbolFallbackFamily())};
    ASSERT_EQ(QFontInfo(QFont(symbolFallbackFamily())).family(), symbolFallbackFamily())
        << "font package missing";
    QStringList missing;
    for (int code = 0x21; code <= 0xFF; ++code) {
        const QString text = symbolText("Wingdings", code);
        if (!fm.inFontUcs4(text.toUcs4().front())) missing << QString::number(code, 16);
    }
    EXPECT_LE(missing.size(), 2) << missing.join(' ').toStdString();
    EXPECT_EQ(symbolText("Wingdings", 0x28), QString::fromUcs4(U"\U0001F57F"));
    EXPECT_EQ(symbolText("Arial", 0x28), "(");
}

TEST(ScreenDrawing, SymbolFontWithoutTheFontStillDrawsItsSymbol) {
    TGSymbolLabel symbol;
    symbol.setCaption(QString(QChar(0x28)));  // the telephone
    symbol.setBounds(10, 10, 60, 60);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        symbol.paintAt(painter);
    }
    EXPECT_FALSE(inkBounds(image).isEmpty());
}

}  // namespace
}  // namespace vm
