#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "byte_view.h"

namespace vm::metafile {

// What an enhanced metafile's header says about its picture.
struct EmfHeader {
    QRectF frame;   // in hundredths of a millimetre
    QRectF bounds;  // in device units of the reference device
    QSizeF deviceUnitsPerMm;
    std::uint32_t handles = 0;
    std::uint32_t bytes = 0;
};

// The header, when the data starts with a sound one.
std::optional<EmfHeader> readEmfHeader(ByteView data);

// Plays an enhanced metafile's records onto the painter, its frame stretched
// over `target`. Every record's length and counts are checked against the
// data; records that do not fit, and kinds not drawn here, are skipped.
// Returns whether anything was drawn.
bool playEmf(QPainter& painter, ByteView data, const QRectF& target);

}  // namespace vm::metafile
