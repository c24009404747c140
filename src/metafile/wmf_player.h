#pragma once

#include <QPainter>
#include <QRectF>
#include <optional>

#include "byte_view.h"

namespace vm::metafile {

// What a Windows metafile's headers say about its picture.
struct WmfHeader {
    std::uint64_t recordsAt = 0;  // where the first record starts
    std::uint32_t objects = 0;    // slots of its object table
    // The placeable header's box in logical units, and its units per inch.
    std::optional<QRectF> box;
    int unitsPerInch = 0;
};

std::optional<WmfHeader> readWmfHeader(ByteView data);

// Plays a Windows metafile's records onto the painter, its window (the
// placeable box, or the window its records set) stretched over `target`.
// Every record's length and counts are checked against the data; records
// that do not fit, and kinds not drawn here, are skipped. Returns whether
// anything was drawn.
bool playWmf(QPainter& painter, ByteView data, const QRectF& target);

}  // namespace vm::metafile
