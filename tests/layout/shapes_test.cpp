#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "layout/layout_units.h"
#include "layout/line_shape.h"
#include "layout/property_table.h"
#include "layout/shapes.h"
#include "print/print_job.h"
#include "test_host.h"

namespace vm {
namespace {

struct LineCase {
    TLineStyle style;
    int penWidth;
    QLine screen;  // box 40 x 20
    QLineF paper;  // box at (96, 48), origin (1, 2) inches
};

class LineEndpoints : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEndpoints, OnScreenAndOnPaper) {
    const LineCase& c = GetParam();
    TGLineShape line;
    line.setBounds(96, 48, 40, 20);
    line.setLineStyle(c.style);
    LayoutPen pen;
    pen.width = c.penWidth;
    line.setPen(pen);
    EXPECT_EQ(line.screenLine(), c.screen);
    const QLineF paper = line.paperLine(1.0, 2.0);
    EXPECT_NEAR(paper.x1(), c.paper.x1(), 1e-9);
    EXPECT_NEAR(paper.y1(), c.paper.y1(), 1e-9);
    EXPECT_NEAR(paper.x2(), c.paper.x2(), 1e-9);
    EXPECT_NEAR(paper.y2(), c.paper.y2(), 1e-9);
}

constexpr double px = 1 / 96.0;

INSTANTIATE_TEST_SUITE_P(
    Styles, LineEndpoints,
    ::testing::Values(
        // w = 1, h = 0
        LineCase{TLineStyle::stHorizontal, 1, {0, 0, 40, 0}, {2.0, 2.5, 2.0 + 40 * px, 2.5}},
        LineCase{TLineStyle::stVertical, 1, {0, 0, 0, 20}, {2.0, 2.5, 2.0, 2.5 + 20 * px}},
        LineCase{TLineStyle::stAngleSlopingUp,
                 1,
                 {40, 0, 0, 20},
                 {2.0, 2.5 + 20 * px, 2.0 + 40 * px, 2.5}},
        LineCase{TLineStyle::stAngleSlopingDown,
                 1,
                 {0, 0, 40, 20},
                 {2.0, 2.5, 2.0 + 40 * px, 2.5 + 20 * px}},
        // w = 4, h = 2: the line moves down by half its width
        LineCase{TLineStyle::stHorizontal,
                 4,
                 {2, 2, 39, 2},
                 {2.0, 2.5 + 2 * px, 2.0 + 40 * px, 2.5 + 2 * px}},
        LineCase{
            TLineStyle::stVertical, 4, {2, 2, 2, 19}, {2.0, 2.5 + 2 * px, 2.0, 2.5 + 22 * px}}));

struct PenCase {
    int pixels;
    double shapeInches;  // outlines: pixels x 100 / 96 hundredths, truncated
    double lineInches;   // lines: the pixels taken as hundredths
};

class PenWidths : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenWidths, ConvertToInches) {
    EXPECT_DOUBLE_EQ(shapePenWidthInches(GetParam().pixels), GetParam().shapeInches);
    EXPECT_DOUBLE_EQ(linePenWidthInches(GetParam().pixels), GetParam().lineInches);
}

INSTANTIATE_TEST_SUITE_P(Widths, PenWidths,
                         ::testing::Values(PenCase{1, 0.01, 0.01}, PenCase{3, 0.03, 0.03},
                                           PenCase{5, 0.05, 0.05}, PenCase{10, 0.10, 0.10},
                                           PenCase{20, 0.20, 0.20}, PenCase{48, 0.50, 0.48}));

TEST(PenWidths, ZoomedPenIsRoundedAndNeverVanishes) {
    EXPECT_EQ(zoomedPenWidth(1, 0.25), 1);
    EXPECT_EQ(zoomedPenWidth(3, 1.5), 4);  // halves to even, as the bounds
    EXPECT_EQ(zoomedPenWidth(5, 1.5), 8);
    EXPECT_EQ(zoomedPenWidth(0, 2.0), 0);
}

TEST(LineShape, TenPointLinePrintsATenthOfAnInchWide) {
    TGLineShape line;
    line.setHost(nullptr);
    line.buildObjectMenu();
    line.objectMenu()->find("Line Thickness/10 Point")->trigger();
    PrintJob job;
    line.printObject(job, 0, 0);
    const auto& op = std::get<LineOp>(job.page(1).ops.at(0));
    EXPECT_DOUBLE_EQ(op.pen.width, 0.10);
    EXPECT_EQ(op.pen.unit, PenUnit::Inches);
}

TEST(LineShape, StretchToEdgesSpansTheSurface) {
    test::TestHost host;
    host.size = {300, 200};
    TGLineShape line;
    line.setHost(&host);
    line.setBounds(40, 50, 30, 10);
    line.stretchToEdges();
    EXPECT_EQ(line.bounds(), QRect(0, 50, 300, 10));
    line.setLineStyle(TLineStyle::stVertical);
    line.stretchToEdges();
    EXPECT_EQ(line.bounds(), QRect(0, 0, 300, 200));
    line.setLineStyle(TLineStyle::stAngleSlopingUp);
    line.setBounds(5, 5, 10, 10);
    line.stretchToEdges();
    EXPECT_EQ(line.bounds(), QRect(5, 5, 10, 10));
}

TEST(LabelShapes, OnePixelOutlinePrintsAHundredthOfAnInch) {
    TGLabelShapes shape;
    shape.setBounds(96, 96, 48, 24);
    PrintJob job;
    shape.printObject(job, 0.5, 0.5);
    const auto& op = std::get<ShapeOp>(job.page(1).ops.at(0));
    EXPECT_EQ(op.kind, ShapeKind::Rectangle);
    EXPECT_DOUBLE_EQ(op.pen.width, 0.01);
    EXPECT_NEAR(op.rect.left(), 1.5, 1e-9);
    EXPECT_NEAR(op.rect.top(), 1.5, 1e-9);
    EXPECT_NEAR(op.rect.width(), 0.5, 1e-9);
    EXPECT_NEAR(op.rect.height(), 0.25, 1e-9);
    EXPECT_EQ(op.brush.style, Qt::SolidPattern);
}

TEST(LabelShapes, RoundedCornerIsAPercentOfTheLongerSide) {
    TGLabelShapes shape;
    shape.setShape(TShapeType::stRoundSquare);
    shape.setRoundPerc(50);
    shape.setTransparent(true);
    shape.setBounds(0, 0, 96, 48);
    PrintJob job;
    shape.printObject(job, 0, 0);
    const auto& op = std::get<ShapeOp>(job.page(1).ops.at(0));
    EXPECT_EQ(op.kind, ShapeKind::RoundRectangle);
    EXPECT_NEAR(op.corner.width(), 0.5, 1e-9);
    EXPECT_NEAR(op.corner.height(), 0.5, 1e-9);
    EXPECT_EQ(op.brush.style, Qt::NoBrush);
}

TEST(LabelShapes, TransparentIsTheClearBrush) {
    // As read from a file: not transparent, yet a clear brush.
    TGLabelShapes shape;
    shape.setBounds(0, 0, 48, 24);
    findProperty(shape.properties(), "Transparent")->set(shape, false);
    findProperty(shape.properties(), "Brush.Style")->set(shape, QString("bsClear"));
    EXPECT_TRUE(shape.transparent());
    shape.buildObjectMenu();
    shape.menuOpening();
    EXPECT_TRUE(shape.objectMenu()->find("Transparent")->isChecked());

    shape.objectMenu()->find("Transparent")->trigger();
    EXPECT_FALSE(shape.transparent());
    EXPECT_EQ(shape.brush().style, TBrushStyle::bsSolid);
    PrintJob job;
    shape.printObject(job, 0, 0);
    EXPECT_EQ(std::get<ShapeOp>(job.page(1).ops.at(0)).brush.style, Qt::SolidPattern);

    shape.setTransparent(true);
    EXPECT_EQ(shape.brush().style, TBrushStyle::bsClear);
}

TEST(LabelShapes, PenOfWidthZeroIsOneDotOnPaperAndOnePixelOnScreen) {
    TGLabelShapes shape;
    shape.setBounds(0, 0, 40, 20);
    LayoutPen pen;
    pen.width = 0;
    shape.setPen(pen);
    shape.setTransparent(true);
    PrintJob job;
    shape.printObject(job, 0, 0);
    const auto& op = std::get<ShapeOp>(job.page(1).ops.at(0));
    EXPECT_EQ(op.pen.style, Qt::SolidLine);
    EXPECT_EQ(op.pen.unit, PenUnit::DevicePixels);
    EXPECT_DOUBLE_EQ(op.pen.width, 1.0);

    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        shape.paint(painter);
    }
    EXPECT_EQ(image.pixelColor(20, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::white));
}

TEST(LabelShapes, MenuOffersRoundingOnlyForRoundedKinds) {
    TGLabelShapes shape;
    shape.buildObjectMenu();
    EXPECT_EQ(shape.objectMenu()->find("Degree of Rounding"), nullptr);
    shape.setShape(TShapeType::stRoundRect);
    ASSERT_NE(shape.objectMenu()->find("Degree of Rounding/70 %"), nullptr);
    shape.objectMenu()->find("Degree of Rounding/70 %")->trigger();
    EXPECT_EQ(shape.roundPerc(), 70);
    shape.objectMenu()->find("Line Thickness/3 Point")->trigger();
    shape.menuOpening();
    EXPECT_TRUE(shape.objectMenu()->find("Line Thickness/3 Point")->isChecked());
    EXPECT_FALSE(shape.objectMenu()->find("Line Thickness/1 Point")->isChecked());
    EXPECT_TRUE(shape.objectMenu()->find("Degree of Rounding/70 %")->isChecked());
}

}  // namespace
}  // namespace vm
