#pragma once
// The sheet as the position dialog draws it: one fifth of its size, 10
// pixels in from the drawing's corner, every length truncated to whole
// pixels as the user's screen measures them.

#include <QRect>
#include <QSize>

#include "labels/label_sheet.h"

namespace vm {

class SheetMiniature {
public:
    static constexpr int kInset = 10;
    static constexpr double kFactor = 0.2;

    SheetMiniature(const LabelSetup& setup, double pixelsPerInch);

    int positions() const { return sheet_.positions(); }
    QRect sheetRect() const;
    // The label at `position`, the middle gutter included.
    QRect positionRect(int position) const;
    // The position under `point`; -1 for none.
    int positionAt(QPoint point) const;
    // The room the drawing needs: Letter paper, or more for a wider or
    // taller sheet.
    QSize boxSize() const;

private:
    int pixels(double inches) const;

    LabelSheet sheet_;
    double scale_;
};

}  // namespace vm
