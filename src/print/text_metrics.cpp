#include "print/text_metrics.h"

#include <QFontMetricsF>

namespace vm::text_metrics {

namespace {

// Metrics are taken on a font one inch high (72 points) at kMeasureDpi and
// scaled down: pixel sizes leave the screen's resolution out, and glyph
// advances, which come back in whole pixels, lose nothing worth counting.
struct ScaledMetrics {
    QFontMetricsF metrics;
    double inchesPerUnit;
};

ScaledMetrics metricsFor(const PrintFont& font) {
    QFont reference = font.toQFont();
    reference.setPixelSize(static_cast<int>(kMeasureDpi));
    const double points = font.pointSize > 0 ? font.pointSize : 1.0;
    return {QFontMetricsF(reference), points / 72.0 / kMeasureDpi};
}

}  // namespace

double width(const PrintFont& font, const QString& text) {
    const ScaledMetrics scaled = metricsFor(font);
    return scaled.metrics.horizontalAdvance(text) * scaled.inchesPerUnit;
}

double ascent(const PrintFont& font) {
    const ScaledMetrics scaled = metricsFor(font);
    return scaled.metrics.ascent() * scaled.inchesPerUnit;
}

double descent(const PrintFont& font) {
    const ScaledMetrics scaled = metricsFor(font);
    return scaled.metrics.descent() * scaled.inchesPerUnit;
}

double height(const PrintFont& font) {
    const ScaledMetrics scaled = metricsFor(font);
    return (scaled.metrics.ascent() + scaled.metrics.descent()) * scaled.inchesPerUnit;
}

double lineSpacing(const PrintFont& font) {
    const ScaledMetrics scaled = metricsFor(font);
    return scaled.metrics.lineSpacing() * scaled.inchesPerUnit;
}

}  // namespace vm::text_metrics
