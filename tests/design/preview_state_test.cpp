// What the preview shows: paging that stops at either end, zoom steps held
// between 10 and 200 %, the fitting zooms and the caption.
#include "design/preview_state.h"

#include <gtest/gtest.h>

using vm::design::PreviewState;

TEST(PreviewState, PagingStopsAtEitherEnd) {
    PreviewState three(3, 8.5, 11, 96);
    EXPECT_EQ(1, three.page());
    three.priorPage();
    EXPECT_EQ(1, three.page());
    three.lastPage();
    three.nextPage();
    EXPECT_EQ(3, three.page());
    three.showPage(7);
    EXPECT_EQ(3, three.page());
    three.showPage(2);
    EXPECT_EQ(2, three.page());
    EXPECT_TRUE(three.severalPages());
    EXPECT_FALSE(PreviewState(1, 8.5, 11, 96).severalPages());
    PreviewState none(0, 8.5, 11, 96);
    EXPECT_EQ(0, none.page());
    EXPECT_EQ(QStringLiteral("Preview Page 0 of 0 ( 75% )"), none.caption());
}

TEST(PreviewState, ZoomStepsStayBetweenTenAndTwoHundred) {
    PreviewState p(3, 8.5, 11, 96);
    const struct {
        double from;
        bool in;
        double to;
    } steps[] = {{195, true, 200}, {200, true, 200}, {15, false, 10}, {10, false, 10},
                 {75, true, 85},   {75, false, 65}};
    for (const auto& s : steps) {
        p.setZoom(s.from);
        s.in ? p.zoomIn() : p.zoomOut();
        EXPECT_EQ(s.to, p.zoom()) << s.from << (s.in ? " in" : " out");
    }
    p.setZoom(72.6);
    p.showPage(2);
    EXPECT_EQ(QStringLiteral("Preview Page 2 of 3 ( 73% )"), p.caption());
}

TEST(PreviewState, FittingZoomsLeaveTheMarginAroundThePage) {
    PreviewState p(1, 8.5, 11, 96);
    const QSize room(600, 400);
    p.applyZoomMode(2, room);  // page width: 8.5 in + 2 x 2.5 % fill 600 pixels
    EXPECT_NEAR(600, p.areaPixels().width(), 1);
    p.applyZoomMode(1, room);  // whole page: the height decides
    EXPECT_LE(p.areaPixels().height(), 401);
    EXPECT_NEAR(400, p.pagePixels().height() + 2 * p.marginPixels(), 2);
    p.applyZoomMode(100, room);
    EXPECT_EQ(100, p.zoom());
    EXPECT_EQ(QSize(816, 1056), p.pagePixels());
}
