// The design surface driven as a user drives it, by mouse and key events:
// selecting, the rubber band, dragging on and off the grid, a quick click
// that moves nothing, locked objects, resizing by a zone, placing with a
// tool, the arrow keys, Delete and zoom.
#include "design/base_panel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMenu>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "layout/object_menu.h"
#include "layout/shapes.h"

using namespace vm;

namespace {

// A surface whose tool places shapes, remembering where.
class ShapePanel : public TGBasePanel {
public:
    std::vector<QRect> placed;

protected:
    void placeObject(const QRect& rect) override {
        placed.push_back(rect);
        addObject(std::make_unique<TGLabelShapes>(), design::placementRect(rect));
    }
};

class BasePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel_.resize(300, 200);
        a_ = panel_.addObject(std::make_unique<TGLabelShapes>(), {20, 20, 40, 20});
        b_ = panel_.addObject(std::make_unique<TGLabelShapes>(), {100, 60, 30, 30});
        c_ = panel_.addObject(std::make_unique<TGLabelShapes>(), {200, 150, 20, 20});
        c_->setUnselectable(true);
    }
    // A press, a move and a release slower than a click.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(&panel_, Qt::LeftButton, modifiers, from);
        QTest::mouseMove(&panel_, to);
        QTest::qWait(200);
        QTest::mouseRelease(&panel_, Qt::LeftButton, modifiers, to);
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(&panel_, Qt::LeftButton, modifiers, at);
    }

    ShapePanel panel_;
    TGGraphicControl* a_ = nullptr;
    TGGraphicControl* b_ = nullptr;
    TGGraphicControl* c_ = nullptr;
};

}  // namespace

TEST_F(BasePanelTest, ClicksAndTheRubberBandSelect) {
    click({30, 25});
    EXPECT_EQ(1u, panel_.selection().count());
    click({110, 70}, Qt::ShiftModifier);
    EXPECT_EQ(2u, panel_.selection().count());
    click({250, 20});  // the empty surface
    EXPECT_TRUE(panel_.selection().empty());
    click({205, 155});  // unselectable: as if the surface was clicked
    EXPECT_TRUE(panel_.selection().empty());

    drag({5, 5}, {295, 195});
    EXPECT_EQ(2u, panel_.selection().count());
    EXPECT_FALSE(panel_.selection().contains(c_));
    EXPECT_NE(a_->name(), b_->name());
}

TEST_F(BasePanelTest, DraggingMovesUnlockedObjectsOnTheGrid) {
    click({30, 25});
    click({110, 70}, Qt::ShiftModifier);
    b_->setLocked(true);
    drag({30, 25}, {45, 35});
    EXPECT_EQ(QRect(35, 30, 40, 20), a_->bounds());
    EXPECT_EQ(QRect(100, 60, 30, 30), b_->bounds());

    // A quick click moves nothing.
    QTest::mousePress(&panel_, Qt::LeftButton, {}, {40, 35});
    QTest::mouseMove(&panel_, {60, 55});
    QTest::mouseRelease(&panel_, Qt::LeftButton, {}, {60, 55});
    EXPECT_EQ(QRect(35, 30, 40, 20), a_->bounds());

    // On the 8-pixel grid a frame dragged to x 13 lands on 8.
    panel_.setSnapToGrid(true);
    panel_.setGridSize(TGridSize::gs8x8);
    click({250, 20});
    click({40, 35});
    ASSERT_EQ(QRect(33, 28, 45, 25), panel_.selection().frame());
    drag({40, 35}, {20, 35});  // frame left 33 - 20 = 13
    EXPECT_EQ(10, a_->left());
}

TEST_F(BasePanelTest, ABottomRightDragSizesTheOneSelectedObject) {
    click({30, 25});
    const QRect frame = panel_.selection().frame();  // 18,18 45x25
    QSignalSpy changed(&panel_, &TGBasePanel::labelChanged);
    drag(frame.topLeft() + QPoint(frame.width() - 2, frame.height() - 2),
         frame.topLeft() + QPoint(frame.width() + 8, frame.height() + 3));
    EXPECT_EQ(QRect(20, 20, 50, 25), a_->bounds());
    EXPECT_FALSE(changed.isEmpty());
}

TEST_F(BasePanelTest, ThePointerShowsWhatADragWouldDo) {
    panel_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
    click({30, 25});
    const QPoint corner = panel_.selection().frame().topLeft();  // 18,18 45x25
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } hovers[] = {
        {corner + QPoint(42, 22), Qt::SizeFDiagCursor},  // bottom right
        {corner + QPoint(2, 22), Qt::SizeBDiagCursor},   // bottom left
        {corner + QPoint(22, 2), Qt::SizeVerCursor},     // middle of the top
        {corner + QPoint(42, 12), Qt::SizeHorCursor},    // middle of the right
        {corner + QPoint(14, 12), Qt::OpenHandCursor},   // inside: moves
        {{150, 20}, Qt::ArrowCursor},                    // off the selection
    };
    for (const auto& h : hovers) {
        QTest::mouseMove(&panel_, h.at);
        EXPECT_EQ(h.shape, panel_.cursor().shape()) << h.at.x() << "," << h.at.y();
    }
    QTest::mousePress(&panel_, Qt::LeftButton, {}, corner + QPoint(14, 12));
    QTest::mouseMove(&panel_, corner + QPoint(30, 30));
    EXPECT_EQ(Qt::ClosedHandCursor, panel_.cursor().shape());
    QTest::mouseRelease(&panel_, Qt::LeftButton, {}, corner + QPoint(30, 30));
}

TEST_F(BasePanelTest, PlacingWithAToolMakesAnObjectOfAtLeastItsSize) {
    panel_.setPointing(false);
    QSignalSpy dropped(&panel_, &TGBasePanel::droppedObject);
    drag({150, 100}, {152, 102});
    ASSERT_EQ(1u, panel_.placed.size());
    EXPECT_EQ(1, dropped.count());
    EXPECT_EQ(4u, panel_.objects().size());
    EXPECT_EQ(QRect(150, 100, 50, 15), panel_.objects().back()->bounds());
    // Over an object too, while placing.
    drag({25, 25}, {70, 60});
    EXPECT_EQ(QRect(25, 25, 45, 35), panel_.placed.back());
    EXPECT_TRUE(panel_.selection().empty());
}

TEST_F(BasePanelTest, ArrowKeysMoveAndShiftSizesDeleteRemoves) {
    click({30, 25});
    QTest::keyClick(&panel_, Qt::Key_Right);
    QTest::keyClick(&panel_, Qt::Key_Down);
    EXPECT_EQ(QRect(21, 21, 40, 20), a_->bounds());
    QTest::keyClick(&panel_, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(QRect(21, 21, 39, 20), a_->bounds());
    click({110, 70}, Qt::ShiftModifier);
    QTest::keyClick(&panel_, Qt::Key_Right, Qt::ShiftModifier);  // two selected: moves
    EXPECT_EQ(QRect(22, 21, 39, 20), a_->bounds());
    EXPECT_EQ(QRect(101, 60, 30, 30), b_->bounds());
    QTest::keyClick(&panel_, Qt::Key_Delete);
    EXPECT_EQ(1u, panel_.objects().size());
    EXPECT_EQ(c_, panel_.objects().front());
}

TEST_F(BasePanelTest, ZoomingThereAndBackKeepsTheBounds) {
    const std::vector<QRect> before = {a_->bounds(), b_->bounds(), c_->bounds()};
    panel_.setZoom(1.5);
    EXPECT_EQ(QSize(450, 300), panel_.size());
    EXPECT_EQ(QRect(30, 30, 60, 30), a_->bounds());
    panel_.setZoom(1.0);
    const std::vector<TGGraphicControl*> objects = panel_.objects();
    for (std::size_t i = 0; i < before.size(); ++i) {
        const QRect now = objects[i]->bounds();
        EXPECT_LE(std::abs(now.left() - before[i].left()), 1);
        EXPECT_LE(std::abs(now.width() - before[i].width()), 1);
    }
    EXPECT_EQ(QSize(300, 200), panel_.size());
}

TEST_F(BasePanelTest, SurfaceMenuOffersWhatCanBeDone) {
    const QStringList expected = {
        "Bring To Front", "Send To Back", "-", "Cut", "Copy", "Paste", "-", "Delete", "-",
        "Align Left", "Align Right", "Align Tops", "Align Bottoms", "-", "Center Vertically",
        "Center Horizontally", "-", "Lock All", "Unlock All", "-", "Mark All Selectable",
        "Mark All Unselectable", "Select All", "-", "Font"};
    QGuiApplication::clipboard()->setText(QStringLiteral("not ours"));
    std::unique_ptr<ObjectMenu> menu = panel_.surfaceMenu();
    EXPECT_EQ(expected, menu->captions());
    EXPECT_FALSE(menu->find(QStringLiteral("Cut"))->isEnabled());
    EXPECT_FALSE(menu->find(QStringLiteral("Paste"))->isEnabled());
    EXPECT_TRUE(menu->find(QStringLiteral("Lock All"))->isEnabled());

    click({30, 25});
    menu = panel_.surfaceMenu();
    EXPECT_TRUE(menu->find(QStringLiteral("Align Left"))->isEnabled());
    menu->find(QStringLiteral("Copy"))->trigger();
    EXPECT_TRUE(panel_.surfaceMenu()->find(QStringLiteral("Paste"))->isEnabled());

    TGBasePanel empty;
    EXPECT_FALSE(empty.surfaceMenu()->find(QStringLiteral("Lock All"))->isEnabled());
}

TEST_F(BasePanelTest, CopyPasteCutAndStackingWorkOnTheSelection) {
    click({30, 25});
    QTest::keyClick(&panel_, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&panel_, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(4u, panel_.objects().size());
    TGGraphicControl* pasted = panel_.objects().back();
    EXPECT_EQ(QRect(35, 35, 40, 20), pasted->bounds());
    EXPECT_TRUE(panel_.selection().contains(pasted));
    EXPECT_EQ(1u, panel_.selection().count());

    // Cut: on the clipboard, then gone.
    QTest::keyClick(&panel_, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(3u, panel_.objects().size());
    EXPECT_TRUE(panel_.canPaste());

    click({30, 25});
    panel_.sendSelectionToBack();
    EXPECT_EQ(a_, panel_.objects().front());
    EXPECT_TRUE(panel_.selection().empty());
    // An object's own menu: an object outside the selection alone.
    click({110, 70});
    panel_.remove(*a_);
    EXPECT_EQ(2u, panel_.objects().size());
    EXPECT_TRUE(panel_.selection().contains(b_));
}

TEST_F(BasePanelTest, LockedObjectsStayAndAlignMovesTheOthers) {
    panel_.lockAll(true);
    click({30, 25});
    drag({30, 25}, {80, 80});
    EXPECT_EQ(QRect(20, 20, 40, 20), a_->bounds());
    panel_.lockAll(false);
    click({110, 70}, Qt::ShiftModifier);
    panel_.alignSelection(design::Alignment::Left);
    EXPECT_EQ(20, b_->left());
    panel_.markAllSelectable(false);
    EXPECT_TRUE(panel_.selection().empty());
    panel_.selectAll();
    EXPECT_TRUE(panel_.selection().empty());
}

TEST_F(BasePanelTest, RightClickOpensTheObjectsMenuOrTheSurfaces) {
    QTest::mouseClick(&panel_, Qt::RightButton, {}, {30, 25});
    ASSERT_NE(nullptr, panel_.openMenu());
    EXPECT_EQ(QStringLiteral("ObjectMenu"), panel_.openMenu()->objectName());
    EXPECT_TRUE(panel_.selection().contains(a_));
    panel_.openMenu()->close();

    click({110, 70}, Qt::ShiftModifier);  // two selected: the surface's menu
    QTest::mouseClick(&panel_, Qt::RightButton, {}, {30, 25});
    ASSERT_NE(nullptr, panel_.openMenu());
    EXPECT_EQ(QStringLiteral("SurfaceMenu"), panel_.openMenu()->objectName());
    QAction* alignTops = nullptr;
    for (QAction* action : panel_.openMenu()->actions()) {
        if (action->text() == QStringLiteral("Align Tops")) alignTops = action;
    }
    ASSERT_NE(nullptr, alignTops);
    alignTops->trigger();
    EXPECT_EQ(20, b_->top());

    QSignalSpy doubled(&panel_, &TGBasePanel::objectDoubleClicked);
    QTest::mouseDClick(&panel_, Qt::LeftButton, {}, {30, 25});
    ASSERT_EQ(1, doubled.count());
}
