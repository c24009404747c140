#pragma once

#include <QString>

#include "print/print_types.h"

namespace vm {

// Measures text in inches for a print font. Measured at a fixed resolution,
// not the screen's, so every machine lays out a job the same way, and
// scaled linearly with the point size.
namespace text_metrics {

// The resolution text is measured at (on a one-inch em).
constexpr double kMeasureDpi = 1200.0;

double width(const PrintFont& font, const QString& text);
// The characters' own widths added up, without kerning or shaping: within
// a few percent of width(), and far cheaper for many texts in few fonts.
double estimatedWidth(const PrintFont& font, const QString& text);
double ascent(const PrintFont& font);
double descent(const PrintFont& font);
// Ascent plus descent: the height of one line of text without leading.
double height(const PrintFont& font);
// Baseline-to-baseline distance the font asks for.
double lineSpacing(const PrintFont& font);

}  // namespace text_metrics
}  // namespace vm
