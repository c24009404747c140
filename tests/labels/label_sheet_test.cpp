// Label positions on the sheet: the walk across then down, the positions
// left out, and the extra gutter of the sheet's right and lower halves.
#include "labels/label_sheet.h"

#include <gtest/gtest.h>

using namespace vm;

namespace {

// The positions of the first n labels, with "|" where a new sheet starts.
std::string walk(const LabelSheet& sheet, const PositionMask& mask, int n) {
    PositionWalker walker(sheet, mask);
    std::string out;
    for (int i = 0; i < n; ++i) {
        int position = 0;
        bool newSheet = false;
        if (!walker.next(position, newSheet)) return out + "none";
        out += (newSheet ? "|" : i ? " " : "") + std::to_string(position);
    }
    return out;
}

}  // namespace

TEST(LabelSheet, WalkSkipsTheLeftOutPositionsOnEverySheet) {
    LabelSetup setup = LabelSetup::defaults();
    setup.down = 3;  // 9 positions
    const LabelSheet sheet(setup);
    EXPECT_EQ("0 1 2 3 4 5 6 7 8|0 1", walk(sheet, PositionMask(9), 11));
    EXPECT_EQ("5 6 7 8|5 6 7 8|5", walk(sheet, PositionMask::skipping(9, {0, 1, 2, 3, 4}), 9));
    EXPECT_EQ("none", walk(sheet, PositionMask::skipping(9, {0, 1, 2, 3, 4, 5, 6, 7, 8}), 1));
    // Positions beyond the sheet (a mask kept from a larger one) count for nothing.
    PositionMask stale = PositionMask::skipping(12, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ("none", walk(sheet, stale, 1));
}

TEST(LabelSheet, OriginsFollowMarginsPitchesAndTheMiddleGutter) {
    LabelSetup setup = LabelSetup::defaults();  // 3 x 10, 0.188 / 0.5, pitch 2.75 x 1
    setup.midExtraX = 0.25;
    setup.midExtraY = 0.5;
    const LabelSheet sheet(setup);
    const struct {
        int position;
        QPointF at;
    } cases[] = {
        {0, {0.188, 0.5}},
        {1, {0.188 + 2.75 + 0.25, 0.5}},  // columns from 3 / 2 = 1 move right
        {2, {0.188 + 5.5 + 0.25, 0.5}},
        {14, {0.188 + 5.5 + 0.25, 0.5 + 4}},
        {15, {0.188, 0.5 + 5 + 0.5}},  // rows from 10 / 2 = 5 move down
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.at.x(), sheet.origin(c.position).x(), 1e-9) << c.position;
        EXPECT_NEAR(c.at.y(), sheet.origin(c.position).y(), 1e-9) << c.position;
    }
    setup.across = 1;
    EXPECT_NEAR(0.188 + 0.25, LabelSheet(setup).origin(0).x(), 1e-9) << "a single column moves too";
    EXPECT_EQ(QSizeF(2.625, 1.0), sheet.labelRect(3).size());
}
