#pragma once

#include <QPoint>
#include <QRect>

namespace vm {

// Where a window in normal state goes after a resize: one that now sticks
// out past the right (or bottom) edge of its screen while its left (or top)
// is positive moves to the left (or top) edge; otherwise it stays.
QPoint positionAfterResize(const QRect& frame, const QRect& screen);

}  // namespace vm
