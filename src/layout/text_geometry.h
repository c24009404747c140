#pragma once

#include <QPoint>
#include <QStringList>

#include "layout_values.h"

namespace vm {

enum class THighlightDirection { hdNone, hdright, hdLeft, hdUpRight, hdUpLeft, hdUp };
template <>
struct EnumNames<THighlightDirection> {
    static const QStringList& names();
};
enum class TShadowDirection { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
template <>
struct EnumNames<TShadowDirection> {
    static const QStringList& names();
};

QPoint shadowOffset(TShadowDirection direction, int depth);
QPoint highlightOffset(THighlightDirection direction, int depth);

// A rectangle by its edges, right and bottom exclusive, as the label
// geometry works with them.
struct EdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    EdgeRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const EdgeRect&) const = default;
};

struct TextGeometryInput {
    int angle = 0;  // 0, 90, 180, 270
    int width = 0;  // the box
    int height = 0;
    int lineHeight = 0;  // font height with its leading
    int textWidth = 0;   // the caption followed by one blank
    QPoint shadow;       // offsets
    QPoint highlight;
    TAlignment alignment = TAlignment::taLeftJustify;
};

// Where the three copies of a label's caption go: shadow, highlight, main.
struct TextGeometry {
    int width = 0;  // the box after adjustment to the text
    int height = 0;
    EdgeRect shadowRect, highlightRect, mainRect;
    QPoint shadowOrigin, highlightOrigin, mainOrigin;
};

TextGeometry computeTextGeometry(const TextGeometryInput& in);

}  // namespace vm
