#pragma once

// Windows metafiles (WMF, with or without the placeable header) and enhanced
// metafiles (EMF) drawn with a QPainter, for pictures users bring:
//
//   QPainter painter(&image);
//   vm::metafile::play(painter, bytes, QRectF(0, 0, 200, 100));
//
// The players read only inside the bytes given, skip what they cannot read
// and never draw outside the target.

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

namespace vm::metafile {

enum class Format { None, Wmf, Emf };

// By the leading bytes alone.
Format formatOf(const QByteArray& data);

// The picture's size in inches by its header; empty when the header does not
// say (a Windows metafile without the placeable header).
QSizeF sizeInInches(const QByteArray& data);

// Draws the picture stretched into `target`, in the painter's coordinates.
// Returns whether anything was drawn.
bool play(QPainter& painter, const QByteArray& data, const QRectF& target);

}  // namespace vm::metafile
