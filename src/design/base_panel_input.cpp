// The surface's mouse and keys: selecting, the rubber band, placing a new
// object, dragging the selection frame, the arrow keys and Delete.
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "design/base_panel.h"
#include "layout/graphic_control.h"
#include "layout/object_menu.h"

namespace vm {

namespace {

// A press released sooner than this is a click, not a move.
constexpr qint64 kClickMs = 150;

}  // namespace

void TGBasePanel::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    pressed_.start();
    const QPoint at = event->position().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool left = event->button() == Qt::LeftButton;
    TGGraphicControl* under = objectAt(at);
    if (event->button() == Qt::RightButton && pointing_) {
        // An object's menu when it is the one selected object (or becomes
        // it), the surface's otherwise.
        if (under && !under->unselectable() &&
            !(selection_.count() > 1 && selection_.contains(under))) {
            selection_.click(under, false);
            update();
            return popUpMenu(under, at);
        }
        return popUpMenu(nullptr, at);
    }
    if (pointing_ && !selection_.empty() && selection_.frame().contains(at)) {
        // On the selection frame: Shift over a selected object drops it,
        // otherwise the frame is grabbed where the mouse is.
        if (shift && under && selection_.contains(under)) {
            selection_.remove(under);
            update();
            return;
        }
        if (left && (!under || selection_.contains(under))) {
            const QRect frame = selection_.frame();
            drag_ = Drag{at, frame,
                         design::resizeZoneAt(at - frame.topLeft(), frame.size(),
                                              static_cast<int>(selection_.count())),
                         frame};
            return;
        }
    }
    if (pointing_ && under && !under->unselectable()) {
        selection_.click(under, shift);
        if (left)
            drag_ = Drag{at, selection_.frame(), design::ResizeZone::Move, selection_.frame()};
        update();
        return;
    }
    // The empty surface (or an object that cannot be selected, or any
    // object while placing): a rubber band, or a new object's rectangle.
    if (left) {
        bandStart_ = at;
        band_ = design::rectBetween(at, at);
    } else if (!pointing_) {
        popUpMenu(nullptr, at);
    }
}

void TGBasePanel::popUpMenu(TGGraphicControl* object, QPoint at) {
    if (openMenu_) openMenu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (object) {
        object->menuOpening();
        menu->setObjectName(QStringLiteral("ObjectMenu"));
        object->objectMenu()->populate(*menu);
    } else {
        surfaceMenu_ = surfaceMenu();
        menu->setObjectName(QStringLiteral("SurfaceMenu"));
        surfaceMenu_->populate(*menu);
    }
    openMenu_ = menu;
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (openMenu_ == menu) openMenu_ = nullptr;
    });
    // Not modal: the window's events (and tests) go on while it is open.
    menu->popup(mapToGlobal(at));
}

void TGBasePanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The design window decides what a double-click does (edit the object).
    TGGraphicControl* under = objectAt(event->position().toPoint());
    if (pointing_ && under && !under->unselectable()) emit objectDoubleClicked(under);
}

void TGBasePanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (drag_) {
        drag_->to =
            design::draggedFrame(drag_->frame, drag_->zone, at - drag_->start, grid(), size());
        if (drag_->zone == design::ResizeZone::Move) setCursor(Qt::ClosedHandCursor);
        update();
    } else if (band_) {
        band_ = design::rectBetween(bandStart_, at);
        update();
    } else if (pointing_) {
        showPointerFor(at);
    }
}

void TGBasePanel::showPointerFor(QPoint at) {
    const QRect frame = selection_.frame();
    if (selection_.empty() || !frame.contains(at)) return setCursor(Qt::ArrowCursor);
    setCursor(design::cursorForZone(design::resizeZoneAt(at - frame.topLeft(), frame.size(),
                                                         static_cast<int>(selection_.count()))));
}

void TGBasePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_) {
        const Drag drag = *drag_;
        drag_.reset();
        if (pressed_.elapsed() >= kClickMs && drag.to != drag.frame)
            applyFrame(drag.frame, drag.to);
        showPointerFor(event->position().toPoint());
        update();
        return;
    }
    if (!band_) return;
    const QRect band = design::rectBetween(bandStart_, event->position().toPoint());
    band_.reset();
    if (pointing_) {
        selection_.band(band, objects(), event->modifiers() & Qt::ShiftModifier);
    } else {
        dropObject(band);
    }
    update();
}

void TGBasePanel::dropObject(const QRect& rect) {
    placeObject(rect);
    emit droppedObject(rect);
}

void TGBasePanel::keyPressEvent(QKeyEvent* event) {
    std::optional<design::ArrowKey> arrow;
    switch (event->key()) {
        case Qt::Key_Left:
            arrow = design::ArrowKey::Left;
            break;
        case Qt::Key_Up:
            arrow = design::ArrowKey::Up;
            break;
        case Qt::Key_Right:
            arrow = design::ArrowKey::Right;
            break;
        case Qt::Key_Down:
            arrow = design::ArrowKey::Down;
            break;
        case Qt::Key_Delete:
            return deleteSelection();
        case Qt::Key_C:
            if (event->modifiers() & Qt::ControlModifier) copySelection();
            return;
        case Qt::Key_X:
            if (event->modifiers() & Qt::ControlModifier) cutSelection();
            return;
        case Qt::Key_V:
            if (event->modifiers() & Qt::ControlModifier) paste();
            return;
        default:
            return QWidget::keyPressEvent(event);
    }
    if (selection_.empty()) return;
    if (!keyed_) {
        QRect all = selection_.at(0)->bounds();
        for (const TGGraphicControl* object : selection_.objects())
            all = all.united(object->bounds());
        keyed_ = all;
    }
    const bool sizing = (event->modifiers() & Qt::ShiftModifier) && selection_.count() == 1;
    keyed_ = design::arrowStep(*keyed_, *arrow, sizing, size());
    update();
}

void TGBasePanel::keyReleaseEvent(QKeyEvent* event) {
    if (!keyed_ || event->isAutoRepeat()) return QWidget::keyReleaseEvent(event);
    if (selection_.empty()) {
        keyed_.reset();
        return;
    }
    QRect all = selection_.at(0)->bounds();
    for (const TGGraphicControl* object : selection_.objects()) all = all.united(object->bounds());
    const QRect to = *keyed_;
    keyed_.reset();
    if (to != all) applyFrame(all, to);
}

}  // namespace vm
