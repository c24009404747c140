#pragma once

#include <QFont>

namespace vm::metafile {

// A font height as Windows fonts give it: negative, the character (em)
// height; positive, the cell height, which adds the face's internal leading.
// Returns the character height in the same units; 0 stays 0.
double characterHeight(const QFont& face, double gdiHeight);

}  // namespace vm::metafile
