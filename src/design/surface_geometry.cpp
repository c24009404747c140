#include "design/surface_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace vm::design {

namespace {

constexpr int kCorner = 8;      // depth of the corner and side zones
constexpr int kSideHalf = 6;    // half the width of a side zone
constexpr int kMinDragged = 5;  // a dragged frame's least width and height
constexpr int kMinKeyed = 10;   // an object's least size by the arrow keys

// Rounds down to the grid, negative values too.
int snapDown(int value, int step) {
    if (step <= 1) return value;
    const int q = value / step - (value % step < 0 ? 1 : 0);
    return q * step;
}

// The frame of an object that fills the surface: a frame may reach that far.
QRect frameLimits(QSize surface) {
    return QRect(-2, -2, surface.width() + 5, surface.height() + 5);
}

}  // namespace

ResizeZone resizeZoneAt(QPoint at, QSize frame, int selectedCount) {
    if (selectedCount != 1) return ResizeZone::Move;
    const int x = at.x(), y = at.y(), w = frame.width(), h = frame.height();
    const bool left = x < kCorner, top = y < kCorner;
    const bool right = x >= w - kCorner, bottom = y >= h - kCorner;
    const bool midAcross = std::abs(x - w / 2) < kSideHalf;
    const bool midDown = std::abs(y - h / 2) < kSideHalf;
    // Later tests win: the side zones over the corners on a small frame.
    ResizeZone zone = ResizeZone::Move;
    if (left && top) zone = ResizeZone::TopLeft;
    if (right && bottom) zone = ResizeZone::BottomRight;
    if (right && top) zone = ResizeZone::TopRight;
    if (left && bottom) zone = ResizeZone::BottomLeft;
    if (midAcross && top) zone = ResizeZone::Top;
    if (midAcross && bottom) zone = ResizeZone::Bottom;
    if (midDown && left) zone = ResizeZone::Left;
    if (midDown && right) zone = ResizeZone::Right;
    return zone;
}

QRect draggedFrame(const QRect& frame, ResizeZone zone, QPoint by, Grid grid, QSize surface) {
    const QRect limits = frameLimits(surface);
    int left = frame.left(), top = frame.top();
    int right = left + frame.width(), bottom = top + frame.height();  // past the last pixel
    if (zone == ResizeZone::Move) {
        left = snapDown(left + by.x(), grid.x);
        top = snapDown(top + by.y(), grid.y);
        left = std::clamp(left, limits.left(), limits.left() + limits.width() - frame.width());
        top = std::clamp(top, limits.top(), limits.top() + limits.height() - frame.height());
        return QRect(left, top, frame.width(), frame.height());
    }
    const bool movesLeft =
        zone == ResizeZone::TopLeft || zone == ResizeZone::BottomLeft || zone == ResizeZone::Left;
    const bool movesTop =
        zone == ResizeZone::TopLeft || zone == ResizeZone::TopRight || zone == ResizeZone::Top;
    const bool movesRight = zone == ResizeZone::TopRight || zone == ResizeZone::BottomRight ||
                            zone == ResizeZone::Right;
    const bool movesBottom = zone == ResizeZone::BottomLeft || zone == ResizeZone::BottomRight ||
                             zone == ResizeZone::Bottom;
    const int limitRight = limits.left() + limits.width();
    const int limitBottom = limits.top() + limits.height();
    if (movesLeft) {
        left = std::clamp(snapDown(left + by.x(), grid.x), limits.left(), right - kMinDragged);
    }
    if (movesTop) {
        top = std::clamp(snapDown(top + by.y(), grid.y), limits.top(), bottom - kMinDragged);
    }
    if (movesRight) {
        right = snapDown(right + by.x(), grid.x) - (grid.x > 1 ? 1 : 0);
        right = std::clamp(right, left + kMinDragged, std::max(limitRight, left + kMinDragged));
    }
    if (movesBottom) {
        bottom = snapDown(bottom + by.y(), grid.y) - (grid.y > 1 ? 1 : 0);
        bottom = std::clamp(bottom, top + kMinDragged, std::max(limitBottom, top + kMinDragged));
    }
    return QRect(left, top, right - left, bottom - top);
}

QRect frameAround(const std::vector<QRect>& objects) {
    if (objects.empty()) return {};
    QRect all = objects.front();
    for (const QRect& r : objects) all = all.united(r);
    return QRect(all.left() - 2, all.top() - 2, all.width() + 5, all.height() + 5);
}

void followFrame(std::vector<Placed>& objects, const QRect& before, const QRect& after) {
    const int dx = after.left() - before.left(), dy = after.top() - before.top();
    const int dw = after.width() - before.width(), dh = after.height() - before.height();
    for (Placed& o : objects) {
        if (o.locked) continue;
        o.bounds = QRect(o.bounds.left() + dx, o.bounds.top() + dy, o.bounds.width() + dw,
                         o.bounds.height() + dh);
    }
}

void align(std::vector<Placed>& objects, Alignment alignment) {
    if (objects.empty()) return;
    auto edge = [&](const QRect& r) {
        switch (alignment) {
            case Alignment::Left:
                return r.left();
            case Alignment::Right:
                return r.left() + r.width();
            case Alignment::Tops:
                return r.top();
            case Alignment::Bottoms:
                return r.top() + r.height();
        }
        return 0;
    };
    const bool least = alignment == Alignment::Left || alignment == Alignment::Tops;
    int target = edge(objects.front().bounds);
    for (const Placed& o : objects) {
        target = least ? std::min(target, edge(o.bounds)) : std::max(target, edge(o.bounds));
    }
    for (Placed& o : objects) {
        if (o.locked) continue;
        QRect& r = o.bounds;
        switch (alignment) {
            case Alignment::Left:
                r.moveLeft(target);
                break;
            case Alignment::Right:
                r.moveLeft(target - r.width());
                break;
            case Alignment::Tops:
                r.moveTop(target);
                break;
            case Alignment::Bottoms:
                r.moveTop(target - r.height());
                break;
        }
    }
}

void centre(std::vector<Placed>& objects, QSize surface, Qt::Orientation direction) {
    for (Placed& o : objects) {
        if (o.locked) continue;
        if (direction == Qt::Horizontal) {
            o.bounds.moveLeft((surface.width() - o.bounds.width()) / 2);
        } else {
            o.bounds.moveTop((surface.height() - o.bounds.height()) / 2);
        }
    }
}

QRect arrowStep(const QRect& outline, ArrowKey key, bool sizing, QSize surface) {
    QRect r = outline;
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    if (sizing) {
        switch (key) {
            case ArrowKey::Left:
                r.setWidth(std::max(kMinKeyed, r.width() - 1));
                break;
            case ArrowKey::Up:
                r.setHeight(std::max(kMinKeyed, r.height() - 1));
                break;
            case ArrowKey::Right:
                if (right < surface.width()) r.setWidth(r.width() + 1);
                break;
            case ArrowKey::Down:
                if (bottom < surface.height()) r.setHeight(r.height() + 1);
                break;
        }
        return r;
    }
    switch (key) {
        case ArrowKey::Left:
            if (r.left() > 0) r.translate(-1, 0);
            break;
        case ArrowKey::Up:
            if (r.top() > 0) r.translate(0, -1);
            break;
        case ArrowKey::Right:
            if (right < surface.width()) r.translate(1, 0);
            break;
        case ArrowKey::Down:
            if (bottom < surface.height()) r.translate(0, 1);
            break;
    }
    return r;
}

QRect rectBetween(QPoint from, QPoint to) {
    return QRect(std::min(from.x(), to.x()), std::min(from.y(), to.y()),
                 std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
}

QRect placementRect(const QRect& dragged) {
    QRect r = dragged;
    if (r.width() < 25) r.setWidth(50);
    if (r.height() < 15) r.setHeight(15);
    return r;
}

QRect addedBounds(const QRect& rect) {
    return QRect(rect.left(), rect.top(), std::max(rect.width(), 10), std::max(rect.height(), 15));
}

Qt::CursorShape cursorForZone(ResizeZone zone) {
    switch (zone) {
        case ResizeZone::TopLeft:
        case ResizeZone::BottomRight:
            return Qt::SizeFDiagCursor;
        case ResizeZone::TopRight:
        case ResizeZone::BottomLeft:
            return Qt::SizeBDiagCursor;
        case ResizeZone::Top:
        case ResizeZone::Bottom:
            return Qt::SizeVerCursor;
        case ResizeZone::Left:
        case ResizeZone::Right:
            return Qt::SizeHorCursor;
        case ResizeZone::Move:
            break;
    }
    return Qt::OpenHandCursor;
}

QRect clampedToSurface(const QRect& bounds, QSize surface) {
    QRect r = bounds;
    if (r.top() > surface.height() - 10) r.moveTop(surface.height() - 10);
    if (r.left() > surface.width() - 20) r.moveLeft(surface.width() - 20);
    return r;
}

bool isStray(const QRect& bounds, QSize surface) {
    return bounds.top() > surface.height() - 10 || bounds.left() > surface.width() - 10 ||
           bounds.width() < 1 || bounds.height() < 1;
}

}  // namespace vm::design
