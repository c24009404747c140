#pragma once

#include <QColor>
#include <QFont>

class QPaintDevice;

namespace vm {

// Layouts are measured in pixels of a 96 pixels-per-inch screen, whatever the
// machine's own screen says, so a layout prints the same size everywhere.
inline constexpr double kLayoutPixelsPerInch = 96.0;

double layoutPixelsToInches(double pixels);
int inchesToLayoutPixels(double inches);

// Rounds to the nearest integer, halves to even (the zoom rule).
int roundHalfEven(double value);

// A pen width in pixels as printed for outlines: hundredths of an inch,
// truncated (1 pixel -> 0.01 inch at 96 pixels per inch).
double shapePenWidthInches(int penPixels);
// A line's pen width is taken as hundredths of an inch ("3 Point" -> 0.03).
double linePenWidthInches(int penPixels);
// A pen width zoomed for the screen: rounded, at least 1 when it is positive.
int zoomedPenWidth(int penPixels, double scale);

// Stored colours are 0x00BBGGRR integers.
QColor colorFromStored(int stored);
int storedFromColor(const QColor& color);

// The same font measured in layout pixels on any paint device: its point size
// is adjusted for the device's resolution.
QFont fontForDevice(const QFont& font, const QPaintDevice* device);
// A reference device of 96 pixels per inch for measuring text.
const QPaintDevice* layoutMeasureDevice();

}  // namespace vm
