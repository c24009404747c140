#include "layout_units.h"

#include <QImage>
#include <QPaintDevice>
#include <cmath>

namespace vm {

double layoutPixelsToInches(double pixels) {
    return pixels / kLayoutPixelsPerInch;
}

int inchesToLayoutPixels(double inches) {
    return int(std::lround(inches * kLayoutPixelsPerInch));
}

int roundHalfEven(double value) {
    return int(std::nearbyint(value));
}

double shapePenWidthInches(int penPixels) {
    return int(penPixels * 100 / kLayoutPixelsPerInch) / 100.0;
}

double linePenWidthInches(int penPixels) {
    return penPixels / 100.0;
}

int zoomedPenWidth(int penPixels, double scale) {
    if (penPixels <= 0) return 0;
    return std::max(1, roundHalfEven(penPixels * scale));
}

QColor colorFromStored(int stored) {
    const auto v = static_cast<unsigned>(stored);
    if (v & 0xFF000000u) return Qt::black;  // system colour: text colour is black here
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int storedFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QFont fontForDevice(const QFont& font, const QPaintDevice* device) {
    QFont f = font;
    const double dpi = device ? device->logicalDpiY() : kLayoutPixelsPerInch;
    if (font.pointSizeF() > 0) f.setPointSizeF(font.pointSizeF() * kLayoutPixelsPerInch / dpi);
    return f;
}

const QPaintDevice* layoutMeasureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(std::lround(kLayoutPixelsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

}  // namespace vm
