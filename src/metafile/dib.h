#pragma once

#include <QImage>

#include "byte_view.h"

namespace vm::metafile {

// The largest bitmap a metafile may carry, by its header.
inline constexpr int kMaxDibSide = 16384;
inline constexpr qint64 kMaxDibPixels = 16'000'000;

// A device-independent bitmap as metafile records carry it: the header with
// its colour table, and the pixel rows. Uncompressed 1, 4, 8, 16, 24 and 32
// bits per pixel, with a core or an info header; a null image for anything
// else or for bytes that do not hold what the header claims.
QImage decodeDib(ByteView header, ByteView bits);

// Whether the rows run from the bottom up, which puts the origin of a
// source rectangle at the lower-left corner.
bool dibIsBottomUp(ByteView header);

// The same when the header and the rows follow each other, as in the WMF
// bitmap records and packed DIBs.
QImage decodePackedDib(ByteView packed);

}  // namespace vm::metafile
