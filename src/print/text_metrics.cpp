#include "print/text_metrics.h"

#include <QFontMetricsF>
#include <QImage>

namespace vm::text_metrics {

namespace {

// A tiny image that claims the measuring resolution; font metrics taken
// against it do not depend on the screen.
const QPaintDevice& measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF metricsFor(const PrintFont& font) {
    return QFontMetricsF(font.toQFont(), &measuringDevice());
}

}  // namespace

double width(const PrintFont& font, const QString& text) {
    return metricsFor(font).horizontalAdvance(text) / kMeasureDpi;
}

double ascent(const PrintFont& font) {
    return metricsFor(font).ascent() / kMeasureDpi;
}

double descent(const PrintFont& font) {
    return metricsFor(font).descent() / kMeasureDpi;
}

double height(const PrintFont& font) {
    const QFontMetricsF metrics = metricsFor(font);
    return (metrics.ascent() + metrics.descent()) / kMeasureDpi;
}

double lineSpacing(const PrintFont& font) {
    return metricsFor(font).lineSpacing() / kMeasureDpi;
}

}  // namespace vm::text_metrics
