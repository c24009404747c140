#include "labels/sheet_miniature.h"

#include <algorithm>

namespace vm {

namespace {

constexpr double kLetterWidth = 8.5;
constexpr double kLetterHeight = 11.0;

}  // namespace

SheetMiniature::SheetMiniature(const LabelSetup& setup, double pixelsPerInch)
    : sheet_(setup), scale_(kFactor * pixelsPerInch) {}

int SheetMiniature::pixels(double inches) const {
    return int(inches * scale_);
}

QRect SheetMiniature::sheetRect() const {
    const LabelSetup& s = sheet_.setup();
    return {kInset, kInset, pixels(s.sheetWidth), pixels(s.sheetHeight)};
}

QRect SheetMiniature::positionRect(int position) const {
    const int column = position % sheet_.across();
    const int row = position / sheet_.across();
    const QPointF grid = sheet_.gridOrigin(column, row);
    const QPointF extra = sheet_.midExtra(column, row);
    const LabelSetup& s = sheet_.setup();
    return {kInset + pixels(grid.x()) + pixels(extra.x()),
            kInset + pixels(grid.y()) + pixels(extra.y()), pixels(s.labelWidth),
            pixels(s.labelHeight)};
}

int SheetMiniature::positionAt(QPoint point) const {
    for (int p = 0; p < positions(); ++p) {
        if (positionRect(p).contains(point)) return p;
    }
    return -1;
}

QSize SheetMiniature::boxSize() const {
    const LabelSetup& s = sheet_.setup();
    const int width = pixels(std::max(s.sheetWidth, kLetterWidth)) + 2 * kInset;
    const int height = pixels(std::max(s.sheetHeight, kLetterHeight)) + 2 * kInset;
    return {width, height};
}

}  // namespace vm
