#pragma once

#include <QCursor>

namespace vm {

// The mouse cursor over a previewed page, where a click zooms: a magnifying
// glass, a ring and a handle.
QCursor magnifierCursor();

}  // namespace vm
