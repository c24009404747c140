#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

namespace vm {

// A font as a print job knows it: point size, so it prints the same size on
// every device. Rotation is counter-clockwise in degrees: 0, 90, 180 or 270.
struct PrintFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool fixedPitch = false;  // a fixed-pitch face stands in when the family is missing
    QColor color = Qt::black;
    int rotation = 0;

    // The QFont at this point size (hinting off, so measurements scale).
    QFont toQFont() const;
    bool operator==(const PrintFont&) const = default;
};

// How a pen width is given: inches, points, or device pixels (the printer's
// own dots; 0 or 1 gives the thinnest line the device draws).
enum class PenUnit { Inches, Points, DevicePixels };

struct PrintPen {
    QColor color = Qt::black;
    double width = 0.01;
    PenUnit unit = PenUnit::Inches;
    Qt::PenStyle style = Qt::SolidLine;

    // Width in inches on a device with the given pixels per inch.
    double widthInches(double devicePixelsPerInch) const;
    bool operator==(const PrintPen&) const = default;
};

struct PrintBrush {
    QColor color = Qt::white;
    Qt::BrushStyle style = Qt::NoBrush;  // no fill until a caller asks for one

    bool operator==(const PrintBrush&) const = default;
};

enum class HAlign { Left, Centre, Right };
// Whether a text's y is its baseline or the top of its ascent.
enum class VAnchor { Baseline, Top };

enum class PaperKind { Letter, Legal, A4, A5, Envelope10, Custom };
enum class PageOrientation { Portrait, Landscape };

// Paper by kind, with its portrait size in inches; landscape swaps the sides.
struct PaperSetup {
    PaperKind kind = PaperKind::Letter;
    QSizeF portraitInches{8.5, 11.0};
    PageOrientation orientation = PageOrientation::Portrait;

    static PaperSetup standard(PaperKind kind,
                               PageOrientation orientation = PageOrientation::Portrait);
    // Any size in inches (width and height as the paper feeds, portrait).
    static PaperSetup custom(double widthInches, double heightInches,
                             PageOrientation orientation = PageOrientation::Portrait);

    double pageWidth() const;   // after orientation
    double pageHeight() const;  // after orientation
    bool operator==(const PaperSetup&) const = default;
};

}  // namespace vm
