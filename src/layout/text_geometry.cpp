/*
 * Works out where a label's caption is drawn. The direction enums become pixel offsets for the
 * shadow and highlight copies. computeTextGeometry then fits the box to the text, places the main
 * rectangle for the rotation angle, and gets the shadow and highlight rectangles by moving the
 * main one by those offsets, turned with the text. Each copy's origin is the rectangle corner
 * where the turned text starts; at angle 0 the x of all three origins follows the alignment
 * instead. Each name table lists its names in the enum's order, so a list index is the
 * enumerator's value.
 */
#include "text_geometry.h"

#include <algorithm>

namespace vm {

const QStringList& EnumNames<THighlightDirection>::names() {
    static const QStringList n = {"hdNone", "hdright", "hdLeft", "hdUpRight", "hdUpLeft", "hdUp"};
    return n;
}

const QStringList& EnumNames<TShadowDirection>::names() {
    static const QStringList n = {"sdNone",      "sdRight",    "sdLeft",
                                  "sdDownRight", "sdDownLeft", "sdDown"};
    return n;
}

// A shadow falls down (positive y) and to the side by `d` pixels; for example, sdDownLeft with d =
// 2 gives (-2, 2), and sdNone or any other value gives no offset.
QPoint shadowOffset(TShadowDirection direction, int d) {
    switch (direction) {
        case TShadowDirection::sdRight:
            return {d, 0};
        case TShadowDirection::sdLeft:
            return {-d, 0};
        case TShadowDirection::sdDownRight:
            return {d, d};
        case TShadowDirection::sdDownLeft:
            return {-d, d};
        case TShadowDirection::sdDown:
            return {0, d};
        default:
            return {0, 0};
    }
}

// A highlight is the mirror of a shadow: it moves up (negative y), so hdUpRight with d = 2 gives
// (2, -2).
QPoint highlightOffset(THighlightDirection direction, int d) {
    switch (direction) {
        case THighlightDirection::hdright:
            return {d, 0};
        case THighlightDirection::hdLeft:
            return {-d, 0};
        case THighlightDirection::hdUpRight:
            return {d, -d};
        case THighlightDirection::hdUpLeft:
            return {-d, -d};
        case THighlightDirection::hdUp:
            return {0, -d};
        default:
            return {0, 0};
    }
}

namespace {

// The offset turned with the text.
QPoint turned(QPoint offset, int angle) {
    // Rotates the offset with text drawn at `angle`; for example, a shadow of (2, 2) at 90 becomes
    // (2, -2), and angles other than 90, 180 and 270 leave it unchanged.
    switch (angle) {
        case 90:
            return {offset.y(), -offset.x()};
        case 180:
            return {-offset.x(), -offset.y()};
        case 270:
            return {-offset.y(), offset.x()};
        default:
            return offset;
    }
}

// The corner where the turned text starts: at 90 the baseline runs upward from the bottom-left, at
// 180 leftward from the bottom-right, and at 270 downward from the top-right.
QPoint origin(const EdgeRect& r, int angle) {
    switch (angle) {
        case 90:
            return {r.left, r.bottom};
        case 180:
            return {r.right, r.bottom};
        case 270:
            return {r.right, r.top};
        default:
            return {r.left, r.top};
    }
}

}  // namespace

TextGeometry computeTextGeometry(const TextGeometryInput& in) {
    const int h = in.lineHeight;
    const int w = in.textWidth;
    const QPoint s = in.shadow;
    const QPoint hl = in.highlight;

    // Room for offsets that point left or up.
    const int mx = std::max({0, -std::min(s.x(), 0), -std::min(hl.x(), 0)});
    // The same as mx, for y; for example, a shadow of (-2, 3) and a highlight of (1, -1) give mx 2
    // and my 1.
    const int my = std::max({0, -std::min(s.y(), 0), -std::min(hl.y(), 0)});

    // The line height plus the vertical spread between shadow and highlight; for example, h = 16
    // with shadow y 2 and highlight y -1 gives f = 19 and g = 22.8.
    const int f = h + s.y() - hl.y();
    const double g = 1.2 * f;

    TextGeometry out;
    int width = in.width;
    int height = in.height;
    const bool upright = in.angle == 0 || in.angle == 180;
    // For upright text the height is at most g and at least f; a width of 5 or less takes the text
    // width, and at 180 the width is capped at twice the text width. For 90 and 270 the same
    // limits apply with the axes swapped.
    if (upright) {
        if (in.angle == 180 && 2 * w < width) width = 2 * w;
        if (width <= 5) width = w;
        if (g < height) height = int(g);
        if (height < f) height = f;
    } else {
        if (1.2 * w < height) height = int(1.2 * w);
        if (height < 5) height = w;
        if (g < width) width = int(g);
        if (width < f) width = f;
    }
    out.width = width;
    out.height = height;

    // Upright, the rectangle runs from (mx, my) to the box width and one line down; turned, x and
    // y margins swap and it spans the box height less my.
    EdgeRect main =
        upright ? EdgeRect{mx, my, width, h + my} : EdgeRect{my, mx, h + my, height - my};
    if (in.angle == 90) main = main.moved(0, height + main.top - main.bottom + hl.x() - 1);
    if (in.angle == 180) main = main.moved(width + main.left - main.right - s.y() - 1, 0);

    // The shadow and highlight rectangles keep the main rectangle's size and are only moved by the
    // turned offsets.
    const QPoint ts = turned(s, in.angle);
    const QPoint th = turned(hl, in.angle);
    out.mainRect = main;
    out.shadowRect = main.moved(ts.x(), ts.y());
    out.highlightRect = main.moved(th.x(), th.y());
    out.mainOrigin = origin(out.mainRect, in.angle);
    out.shadowOrigin = origin(out.shadowRect, in.angle);
    out.highlightOrigin = origin(out.highlightRect, in.angle);

    // Alignment is only applied to unrotated text. Centring uses half the main rectangle's width,
    // not its left edge; for example, width 100 with w = 40 gives x = 30. The copies keep their
    // offsets from the main origin.
    if (in.angle == 0) {
        int x = main.left;
        if (in.alignment == TAlignment::taRightJustify) x = main.right - w;
        if (in.alignment == TAlignment::taCenter) x = (main.right - main.left) / 2 - w / 2;
        out.mainOrigin.setX(x);
        out.highlightOrigin.setX(x + hl.x());
        out.shadowOrigin.setX(x + s.x());
    }
    return out;
}

}  // namespace vm
