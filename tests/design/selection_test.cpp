// Selecting on the surface: clicks, Shift, the rubber band and Select All,
// with objects marked unselectable left out.
#include "design/selection.h"

#include <gtest/gtest.h>

#include "layout/shapes.h"

using namespace vm;
using namespace vm::design;

namespace {

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QRect places[] = {{10, 10, 30, 20}, {50, 10, 30, 20}, {10, 50, 30, 20}, {90, 90, 10, 10}};
        for (const QRect& r : places) {
            shapes_.push_back(std::make_unique<TGLabelShapes>());
            shapes_.back()->setBounds(r);
            objects_.push_back(shapes_.back().get());
        }
        objects_[3]->setUnselectable(true);
    }
    std::vector<std::unique_ptr<TGLabelShapes>> shapes_;
    std::vector<TGGraphicControl*> objects_;
    Selection selection_;
};

}  // namespace

TEST_F(SelectionTest, ClicksReplaceOrJoinAndKeepTheirOrder) {
    selection_.click(objects_[1], false);
    selection_.click(objects_[0], true);
    selection_.click(objects_[1], true);  // not twice
    ASSERT_EQ(2u, selection_.count());
    EXPECT_EQ(objects_[1], selection_.at(0));
    EXPECT_EQ(objects_[0], selection_.at(1));
    EXPECT_EQ(nullptr, selection_.at(2));
    EXPECT_EQ(QRect(8, 8, 75, 25), selection_.frame());
    selection_.click(objects_[3], false);  // unselectable: the click only clears
    EXPECT_TRUE(selection_.empty());
    EXPECT_EQ(QRect(), selection_.frame());
}

TEST_F(SelectionTest, RubberBandAndSelectAllSkipUnselectableObjects) {
    selection_.band(QRect(0, 0, 200, 200), objects_, false);
    EXPECT_EQ(3u, selection_.count());
    EXPECT_FALSE(selection_.contains(objects_[3]));

    // Shift with a band over the top row: those selected leave, others join.
    selection_.click(objects_[0], false);
    selection_.band(QRect(0, 0, 200, 25), objects_, true);
    EXPECT_FALSE(selection_.contains(objects_[0]));
    EXPECT_TRUE(selection_.contains(objects_[1]));
    EXPECT_EQ(1u, selection_.count());

    selection_.band(QRect(12, 52, 1, 1), objects_, false);  // touching one is enough
    ASSERT_EQ(1u, selection_.count());
    EXPECT_EQ(objects_[2], selection_.at(0));

    selection_.selectAll(objects_);
    EXPECT_EQ(3u, selection_.count());
}
