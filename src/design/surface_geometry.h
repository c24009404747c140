#pragma once
// The arithmetic of the design surface, apart from any widget: which part of
// the selection frame the mouse is on, where a drag or an arrow key takes
// the frame, the grid, aligning and centring, the size of a newly placed
// object, and pulling objects back onto a smaller surface.

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace vm::design {

// Where on the selection frame a drag starts: the whole frame moves, or
// the edges the zone touches.
enum class ResizeZone {
    Move = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomRight = 4,
    Top = 5,
    Left = 6,
    Bottom = 7,
    Right = 8,
};

// The mouse pointer over a zone of the frame: the two diagonals for the
// corners, up-down and left-right for the sides, the open hand for moving.
Qt::CursorShape cursorForZone(ResizeZone zone);

// The zone under `at` (frame coordinates, 0, 0 its top-left corner). Corners
// are 8 pixels deep; the side zones 12 pixels wide around the middle of a
// side and 8 deep. With several objects selected the frame only moves.
ResizeZone resizeZoneAt(QPoint at, QSize frame, int selectedCount);

// Grid steps for snapping: 1 is no snapping.
struct Grid {
    int x = 1;
    int y = 1;
};

// The frame after a drag of `by` pixels in `zone`: the edges the zone moves
// follow the mouse and snap down to the grid (an edge dragged at the right
// or bottom then ends one pixel inside its grid line); widths and heights stay
// at least 5, and the frame stays on the surface.
QRect draggedFrame(const QRect& frame, ResizeZone zone, QPoint by, Grid grid, QSize surface);

// The frame around selected objects: their union grown by 2 pixels, 3 more
// at the right and the bottom.
QRect frameAround(const std::vector<QRect>& objects);

// One selected object as the editing commands see it.
struct Placed {
    QRect bounds;
    bool locked = false;
};

// Moves and sizes every unlocked object as the frame went from `before` to
// `after`: the same change of left and top, of width and height.
void followFrame(std::vector<Placed>& objects, const QRect& before, const QRect& after);

enum class Alignment { Left, Right, Tops, Bottoms };
// Lines the objects up on the outermost edge among them; locked objects
// count for that edge but stay where they are.
void align(std::vector<Placed>& objects, Alignment alignment);
// Each unlocked object centred on the surface on its own, across or down.
void centre(std::vector<Placed>& objects, QSize surface, Qt::Orientation direction);

enum class ArrowKey { Left, Up, Right, Down };
// One arrow-key step of the keyboard outline: it moves one pixel, staying
// on the surface; with `sizing` (Shift, one object selected) Left and Up
// shrink it (to 10 at the least) and Right and Down grow it (to the
// surface's edge at the most).
QRect arrowStep(const QRect& outline, ArrowKey key, bool sizing, QSize surface);

// The rectangle a mouse drag spans from where it started to where it is.
QRect rectBetween(QPoint from, QPoint to);

// The rectangle a new object gets from the rectangle dragged with a tool:
// one narrower than 25 pixels is made 50 wide, one lower than 15 made 15
// high.
QRect placementRect(const QRect& dragged);
// The bounds an added object takes: its rectangle, at least 10 wide and 15
// high.
QRect addedBounds(const QRect& rect);

// After the surface shrank: an object whose top is below height - 10 moves
// up to it, one whose left is beyond width - 20 moves left to it.
QRect clampedToSurface(const QRect& bounds, QSize surface);
// Whether an object is left off the surface or empty, to be dropped before
// the layout is saved.
bool isStray(const QRect& bounds, QSize surface);

}  // namespace vm::design
