#include "print/text_metrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <vector>

namespace vm::text_metrics {

namespace {

// Metrics are taken on a font one inch high (72 points) at kMeasureDpi and
// scaled down: pixel sizes leave the screen's resolution out, and glyph
// advances, which come back in whole pixels, lose nothing worth counting.
QFontMetricsF referenceMetrics(const PrintFont& font) {
    QFont reference = font.toQFont();
    reference.setPixelSize(static_cast<int>(kMeasureDpi));
    return QFontMetricsF(reference);
}

double inchesPerUnit(const PrintFont& font) {
    const double points = font.pointSize > 0 ? font.pointSize : 1.0;
    return points / 72.0 / kMeasureDpi;
}

// A job measures thousands of texts in a handful of fonts, and looking a
// font up costs more than most measurements: the plain figures of the fonts
// used last are kept, per thread, as more than one thread may measure.
struct FaceFigures {
    PrintFont face;  // point size, colour and rotation left at their defaults
    double ascent = 0, descent = 0, lineSpacing = 0;  // in reference units
    QHash<char16_t, double> characterWidths;
};

PrintFont faceOf(const PrintFont& font) {
    PrintFont face;
    face.family = font.family;
    face.bold = font.bold;
    face.italic = font.italic;
    face.underline = font.underline;
    face.strikeout = font.strikeout;
    face.fixedPitch = font.fixedPitch;
    return face;
}

FaceFigures& figures(const PrintFont& font) {
    constexpr std::size_t kKeptFaces = 8;
    thread_local std::vector<FaceFigures> kept;
    const PrintFont face = faceOf(font);
    for (FaceFigures& f : kept) {
        if (f.face == face) return f;
    }
    if (kept.size() == kKeptFaces) kept.erase(kept.begin());
    const QFontMetricsF metrics = referenceMetrics(face);
    kept.push_back({face, metrics.ascent(), metrics.descent(), metrics.lineSpacing(), {}});
    return kept.back();
}

}  // namespace

double width(const PrintFont& font, const QString& text) {
    return referenceMetrics(font).horizontalAdvance(text) * inchesPerUnit(font);
}

double estimatedWidth(const PrintFont& font, const QString& text) {
    FaceFigures& face = figures(font);
    double units = 0.0;
    for (const QChar c : text) {
        auto found = face.characterWidths.constFind(c.unicode());
        if (found == face.characterWidths.cend()) {
            found = face.characterWidths.insert(c.unicode(),
                                                referenceMetrics(face.face).horizontalAdvance(c));
        }
        units += *found;
    }
    return units * inchesPerUnit(font);
}

double ascent(const PrintFont& font) {
    return figures(font).ascent * inchesPerUnit(font);
}

double descent(const PrintFont& font) {
    return figures(font).descent * inchesPerUnit(font);
}

double height(const PrintFont& font) {
    const FaceFigures& face = figures(font);
    return (face.ascent + face.descent) * inchesPerUnit(font);
}

double lineSpacing(const PrintFont& font) {
    return figures(font).lineSpacing * inchesPerUnit(font);
}

}  // namespace vm::text_metrics
