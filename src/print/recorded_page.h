#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "print/print_types.h"

namespace vm {

// The drawing operations a job records, all in inches from the page's
// top-left corner. Players turn them into device pixels.

struct TextOp {
    QPointF at;  // the anchor: baseline or top, per vAnchor
    QString text;
    PrintFont font;
    HAlign align = HAlign::Left;  // along the text's own direction
    VAnchor vAnchor = VAnchor::Baseline;
    std::optional<QRectF> clip;  // unrotated page rectangle; nothing outside shows
};

struct LineOp {
    QPointF from;
    QPointF to;
    PrintPen pen;
};

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse };

struct ShapeOp {
    ShapeKind kind = ShapeKind::Rectangle;
    QRectF rect;
    PrintPen pen;
    bool outlined = true;  // false: fill only (shading)
    PrintBrush brush;
    QSizeF corner;  // round rectangles: the corner ellipse's width and height
};

struct ImageOp {
    QRectF rect;  // the image is stretched to fill it
    QImage image;
};

// A Windows or enhanced metafile, kept as its bytes so every device draws it
// at its own resolution.
struct MetafileOp {
    QRectF rect;  // the picture is stretched to fill it
    QByteArray data;
};

using DrawOp = std::variant<TextOp, LineOp, ShapeOp, ImageOp, MetafileOp>;

struct RecordedPage {
    std::vector<DrawOp> ops;

    // The texts of the page's text operations, in drawing order.
    std::vector<QString> texts() const;
};

// A finished (or aborted) job: what the players need to put it on a device.
struct RecordedJob {
    QString title;
    PaperSetup paper;
    int copies = 1;
    bool aborted = false;
    std::vector<RecordedPage> pages;

    double pageWidth() const { return paper.pageWidth(); }
    double pageHeight() const { return paper.pageHeight(); }
};

}  // namespace vm
