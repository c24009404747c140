#include <gtest/gtest.h>

#include "layout/single_labels.h"
#include "layout/text_geometry.h"

namespace vm {
namespace {

struct OffsetCase {
    TShadowDirection shadow;
    QPoint shadowOffset;
    THighlightDirection highlight;
    QPoint highlightOffset;
};

class ThreeDOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ThreeDOffsets, FollowDirectionAndDepth) {
    const OffsetCase& c = GetParam();
    EXPECT_EQ(shadowOffset(c.shadow, 3), c.shadowOffset * 3);
    EXPECT_EQ(highlightOffset(c.highlight, 3), c.highlightOffset * 3);
    EXPECT_EQ(shadowOffset(c.shadow, 0), QPoint(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ThreeDOffsets,
    ::testing::Values(
        OffsetCase{TShadowDirection::sdNone, {0, 0}, THighlightDirection::hdNone, {0, 0}},
        OffsetCase{TShadowDirection::sdRight, {1, 0}, THighlightDirection::hdright, {1, 0}},
        OffsetCase{TShadowDirection::sdLeft, {-1, 0}, THighlightDirection::hdLeft, {-1, 0}},
        OffsetCase{TShadowDirection::sdDownRight, {1, 1}, THighlightDirection::hdUpRight, {1, -1}},
        OffsetCase{TShadowDirection::sdDownLeft, {-1, 1}, THighlightDirection::hdUpLeft, {-1, -1}},
        OffsetCase{TShadowDirection::sdDown, {0, 1}, THighlightDirection::hdUp, {0, -1}}));

// Text 60 wide, line 16 high, shadow (2, 2), highlight (-1, -1), box 142 x 33
// (90 and 270: 33 x 142).
struct AngleCase {
    int angle;
    int boxWidth, boxHeight;
    int width, height;  // after adjustment
    EdgeRect main;
    EdgeRect shadow;
    QPoint mainOrigin;
    QPoint shadowOrigin;
};

class AngleGeometry : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleGeometry, PlacesTheThreeCopies) {
    const AngleCase& c = GetParam();
    TextGeometryInput in;
    in.angle = c.angle;
    in.width = c.boxWidth;
    in.height = c.boxHeight;
    in.lineHeight = 16;
    in.textWidth = 60;
    in.shadow = {2, 2};
    in.highlight = {-1, -1};
    const TextGeometry g = computeTextGeometry(in);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.mainRect, c.main);
    EXPECT_EQ(g.shadowRect, c.shadow);
    EXPECT_EQ(g.mainOrigin, c.mainOrigin);
    EXPECT_EQ(g.shadowOrigin, c.shadowOrigin);
}

// f = 16 + 2 + 1 = 19, g = 22.8; margins mx = my = 1.
INSTANTIATE_TEST_SUITE_P(
    Angles, AngleGeometry,
    ::testing::Values(
        // 0: height 33 -> 22; main (1, 1, 142, 17); shadow moved (2, 2).
        AngleCase{0, 142, 33, 142, 22, {1, 1, 142, 17}, {3, 3, 144, 19}, {1, 1}, {3, 3}},
        // 90: height 142 -> 72 (1.2 w), width 33 -> 22; main (1, 1, 17, 71) moved
        // down by 72 + 1 - 71 - 1 - 1 = 0; shadow turned to (2, -2); origin
        // bottom-left.
        AngleCase{90, 33, 142, 22, 72, {1, 1, 17, 71}, {3, -1, 19, 69}, {1, 71}, {3, 69}},
        // 180: width 142 -> 120 (2 w); main (1, 1, 120, 17) moved right by
        // 120 + 1 - 120 - 2 - 1 = -2; shadow turned to (-2, -2); bottom-right.
        AngleCase{180, 142, 33, 120, 22, {-1, 1, 118, 17}, {-3, -1, 116, 15}, {118, 17}, {116, 15}},
        // 270: shadow turned to (-2, 2); origin top-right.
        AngleCase{270, 33, 142, 22, 72, {1, 1, 17, 71}, {-1, 3, 15, 73}, {17, 1}, {15, 3}}),
    [](const auto& info) { return "angle" + std::to_string(info.param.angle); });

TEST(TextGeometry, AlignmentMovesTheUnrotatedTextAndItsCopies) {
    TextGeometryInput in;
    in.width = 200;
    in.height = 20;
    in.lineHeight = 16;
    in.textWidth = 60;
    in.shadow = {2, 2};
    in.highlight = {0, 0};
    in.alignment = TAlignment::taRightJustify;
    TextGeometry g = computeTextGeometry(in);
    EXPECT_EQ(g.mainOrigin.x(), 200 - 60);
    EXPECT_EQ(g.shadowOrigin.x(), 200 - 60 + 2);
    in.alignment = TAlignment::taCenter;
    g = computeTextGeometry(in);
    EXPECT_EQ(g.mainOrigin.x(), 100 - 30);
}

TEST(TextGeometry, HighlightUpLeftKeepsAMarginSoItIsNotClipped) {
    TextGeometryInput in;
    in.width = 142;
    in.height = 33;
    in.lineHeight = 16;
    in.textWidth = 60;
    in.highlight = highlightOffset(THighlightDirection::hdUpLeft, 3);
    const TextGeometry g = computeTextGeometry(in);
    EXPECT_EQ(g.mainRect.left, 3);
    EXPECT_EQ(g.mainRect.top, 3);
    EXPECT_EQ(g.highlightRect.left, 0);
    EXPECT_EQ(g.highlightRect.top, 0);
}

TEST(BaseLabelAngle, TurningTo90SwapsTheBoxAndForcesLeftAlignment) {
    TGPLabel label;
    label.setAlignment(TAlignment::taCenter);
    ASSERT_EQ(label.width(), 142);
    ASSERT_EQ(label.height(), 33);
    label.setAngle(90);
    EXPECT_EQ(label.width(), 33);
    EXPECT_EQ(label.height(), 142);
    EXPECT_EQ(label.alignment(), TAlignment::taLeftJustify);
    label.setAngle(45);
    EXPECT_EQ(label.angle(), 90) << "other angles are ignored";
    label.setAngle(270);
    EXPECT_EQ(label.width(), 33) << "already upright for 270";
}

TEST(BaseLabelZoom, DoublingTheZoomDoublesTheFontButNotTheStoredSize) {
    TGPLabel label;
    label.setScale(2.0);
    EXPECT_EQ(label.font().pointSize(), 10);
    EXPECT_EQ(label.font().toQFont(label.scale()).pointSize(), 20);
    EXPECT_EQ(label.width(), 284);
}

TEST(BaseLabelZoom, ScalingRoundsHalvesToEven) {
    TGPLabel label;
    label.setBounds(5, 7, 142, 33);
    label.setScale(1.5);  // 7.5 -> 8, 49.5 -> 50, 213 exact
    EXPECT_EQ(label.bounds(), QRect(8, 10, 213, 50));
    label.setScale(1.0);
    EXPECT_NEAR(label.left(), 5, 1);
    EXPECT_NEAR(label.top(), 7, 1);
}

}  // namespace
}  // namespace vm
