// The design surface's arithmetic: resize zones, drags on and off the grid,
// the keyboard outline, aligning with locked objects, placing and clamping.
#include "design/surface_geometry.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <string>

using namespace vm::design;

namespace {

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

}  // namespace

TEST(ResizeZones, CornersSidesAndTheMiddle) {
    const QSize frame(60, 40);
    const struct {
        QPoint at;
        ResizeZone zone;
    } cases[] = {
        {{2, 3}, ResizeZone::TopLeft},      {{57, 36}, ResizeZone::BottomRight},
        {{55, 1}, ResizeZone::TopRight},    {{0, 39}, ResizeZone::BottomLeft},
        {{30, 2}, ResizeZone::Top},         {{26, 38}, ResizeZone::Bottom},
        {{4, 20}, ResizeZone::Left},        {{59, 24}, ResizeZone::Right},
        {{30, 20}, ResizeZone::Move},       {{8, 3}, ResizeZone::Move},
        {{52, 20}, ResizeZone::Right},      {{51, 20}, ResizeZone::Move},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.zone, resizeZoneAt(c.at, frame, 1)) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(ResizeZone::Move, resizeZoneAt(c.at, frame, 2));
    }
    // On a small frame the side zones lie over the corners and win.
    EXPECT_EQ(ResizeZone::Left, resizeZoneAt({1, 6}, QSize(14, 14), 1));
    EXPECT_EQ(ResizeZone::Top, resizeZoneAt({7, 1}, QSize(14, 14), 1));
}

TEST(DraggedFrame, EdgesFollowTheMouseSnapAndStayOnTheSurface) {
    const QSize surface(200, 100);
    const Grid none{1, 1}, eight{8, 8};
    const struct {
        const char* name;
        QRect frame;
        ResizeZone zone;
        QPoint by;
        Grid grid;
        QRect expected;
    } cases[] = {
        {"move", {0, 0, 50, 30}, ResizeZone::Move, {13, 5}, none, {13, 5, 50, 30}},
        {"move to x 13 on an 8 grid lands on 8", {0, 0, 50, 30}, ResizeZone::Move, {13, 5}, eight,
         {8, 0, 50, 30}},
        {"move off the surface stops at its edge", {150, 50, 40, 20}, ResizeZone::Move,
         {100, 100}, none, {163, 83, 40, 20}},
        {"move past the top left", {10, 10, 40, 20}, ResizeZone::Move, {-50, -50}, none,
         {-2, -2, 40, 20}},
        {"bottom right grows", {0, 0, 50, 30}, ResizeZone::BottomRight, {10, 5}, none,
         {0, 0, 60, 35}},
        {"right edge on the grid ends a pixel inside", {8, 8, 40, 20}, ResizeZone::Right,
         {10, 0}, eight, {8, 8, 47, 20}},
        {"top left sizes opposite", {20, 20, 50, 30}, ResizeZone::TopLeft, {-4, 6}, none,
         {16, 26, 54, 24}},
        {"top right: top and width", {20, 20, 50, 30}, ResizeZone::TopRight, {7, -3}, none,
         {20, 17, 57, 33}},
        {"bottom left: left and height", {20, 20, 50, 30}, ResizeZone::BottomLeft, {5, 5}, none,
         {25, 20, 45, 35}},
        {"top only", {20, 20, 50, 30}, ResizeZone::Top, {9, 4}, none, {20, 24, 50, 26}},
        {"left only", {20, 20, 50, 30}, ResizeZone::Left, {6, 9}, none, {26, 20, 44, 30}},
        {"bottom only", {20, 20, 50, 30}, ResizeZone::Bottom, {9, 4}, none, {20, 20, 50, 34}},
        {"never below 5 pixels", {20, 20, 50, 30}, ResizeZone::TopLeft, {100, 100}, none,
         {65, 45, 5, 5}},
        {"right edge no further than the surface", {20, 20, 50, 30}, ResizeZone::Right,
         {500, 0}, none, {20, 20, 183, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.expected), text(draggedFrame(c.frame, c.zone, c.by, c.grid, surface)))
            << c.name;
    }
}

TEST(Selection, FrameAroundAndFollowingItSkipsLockedObjects) {
    std::vector<Placed> objects = {{{10, 10, 20, 10}, false}, {{40, 30, 10, 10}, true}};
    const QRect frame = frameAround({objects[0].bounds, objects[1].bounds});
    EXPECT_EQ(text(QRect(8, 8, 45, 35)), text(frame));
    followFrame(objects, frame, frame.adjusted(5, 3, 9, 3));  // moved and 4 wider
    EXPECT_EQ(text(QRect(15, 13, 24, 10)), text(objects[0].bounds));
    EXPECT_EQ(text(QRect(40, 30, 10, 10)), text(objects[1].bounds));
}

TEST(Selection, AlignAndCentreMoveOnlyUnlockedObjects) {
    const std::vector<Placed> start = {
        {{40, 10, 20, 10}, false}, {{25, 50, 30, 20}, false}, {{60, 5, 10, 40}, true}};
    const struct {
        Alignment alignment;
        QRect first, second;
    } cases[] = {
        {Alignment::Left, {25, 10, 20, 10}, {25, 50, 30, 20}},
        {Alignment::Right, {40, 10, 20, 10}, {30, 50, 30, 20}},
        {Alignment::Tops, {40, 10, 20, 10}, {25, 10, 30, 20}},
        {Alignment::Bottoms, {40, 60, 20, 10}, {25, 50, 30, 20}},
    };
    for (const auto& c : cases) {
        std::vector<Placed> objects = {start[0], start[1]};
        align(objects, c.alignment);
        EXPECT_EQ(text(c.first), text(objects[0].bounds)) << int(c.alignment);
        EXPECT_EQ(text(c.second), text(objects[1].bounds)) << int(c.alignment);
    }
    // A locked object sets the edge (its left, 60, is the largest right
    // edge: 70) but stays put.
    std::vector<Placed> withLocked = start;
    align(withLocked, Alignment::Right);
    EXPECT_EQ(50, withLocked[0].bounds.left());
    EXPECT_EQ(40, withLocked[1].bounds.left());
    EXPECT_EQ(text(start[2].bounds), text(withLocked[2].bounds));

    std::vector<Placed> centred = start;
    centre(centred, QSize(200, 100), Qt::Horizontal);
    EXPECT_EQ(90, centred[0].bounds.left());
    EXPECT_EQ(85, centred[1].bounds.left());
    EXPECT_EQ(60, centred[2].bounds.left());
    centre(centred, QSize(200, 100), Qt::Vertical);
    EXPECT_EQ(45, centred[0].bounds.top());
}

TEST(ArrowKeys, OutlineMovesAndSizesWithinTheSurface) {
    const QSize surface(100, 50);
    const struct {
        QRect outline;
        ArrowKey key;
        bool sizing;
        QRect expected;
    } cases[] = {
        {{10, 10, 20, 10}, ArrowKey::Left, false, {9, 10, 20, 10}},
        {{0, 10, 20, 10}, ArrowKey::Left, false, {0, 10, 20, 10}},
        {{10, 0, 20, 10}, ArrowKey::Up, false, {10, 0, 20, 10}},
        {{80, 10, 20, 10}, ArrowKey::Right, false, {80, 10, 20, 10}},
        {{79, 10, 20, 10}, ArrowKey::Right, false, {80, 10, 20, 10}},
        {{10, 40, 20, 10}, ArrowKey::Down, false, {10, 40, 20, 10}},
        {{10, 10, 20, 10}, ArrowKey::Left, true, {10, 10, 19, 10}},
        {{10, 10, 10, 10}, ArrowKey::Left, true, {10, 10, 10, 10}},
        {{10, 10, 20, 10}, ArrowKey::Up, true, {10, 10, 20, 10}},
        {{10, 10, 20, 12}, ArrowKey::Up, true, {10, 10, 20, 11}},
        {{10, 10, 90, 10}, ArrowKey::Right, true, {10, 10, 90, 10}},
        {{10, 10, 20, 10}, ArrowKey::Down, true, {10, 10, 20, 11}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.expected), text(arrowStep(c.outline, c.key, c.sizing, surface)))
            << text(c.outline) << " key " << int(c.key) << (c.sizing ? " sizing" : "");
    }
}

TEST(Placing, NewObjectsGetUsableSizesAndStrayOnesAreFound) {
    EXPECT_EQ(text(QRect(10, 10, 50, 15)), text(placementRect(QRect(10, 10, 3, 3))));
    // A rubber band drawn up and to the left.
    const QRect band = rectBetween({39, 29}, {10, 10});
    EXPECT_EQ(text(QRect(10, 10, 29, 19)), text(band));
    EXPECT_EQ(text(band), text(placementRect(band)));
    EXPECT_EQ(text(QRect(5, 5, 10, 15)), text(addedBounds(QRect(5, 5, 4, 2))));

    const QSize surface(200, 100);
    EXPECT_EQ(text(QRect(180, 90, 30, 20)), text(clampedToSurface(QRect(250, 120, 30, 20), surface)));
    EXPECT_EQ(text(QRect(20, 30, 30, 20)), text(clampedToSurface(QRect(20, 30, 30, 20), surface)));
    const struct {
        QRect bounds;
        bool stray;
    } cases[] = {{{20, 30, 30, 20}, false}, {{20, 91, 30, 20}, true}, {{191, 30, 30, 20}, true},
                 {{20, 30, 0, 20}, true},   {{20, 30, 30, 0}, true},  {{190, 90, 30, 20}, false}};
    for (const auto& c : cases) EXPECT_EQ(c.stray, isStray(c.bounds, surface)) << text(c.bounds);
}
