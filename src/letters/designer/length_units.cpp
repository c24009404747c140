/*
 * Converts lengths between twips and the designer's display units using one twips-per-unit factor
 * per unit. It also supplies each unit's name and the number of decimals it is shown with.
 */
#include "letters/designer/length_units.h"

#include <cmath>

#include "letters/rtf_document.h"

namespace vm {

namespace {

// Centimetres and points are derived from kTwipsPerInch by dividing by 2.54 and 72; Twips, and any
// other value, use a factor of 1.
double twipsPerUnit(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Inch:
            return kTwipsPerInch;
        case LengthUnit::Centimetre:
            return kTwipsPerInch / 2.54;
        case LengthUnit::Point:
            return kTwipsPerInch / 72.0;
        case LengthUnit::Twips:
            break;
    }
    return 1.0;
}

}  // namespace

double lengthFromTwips(int twips, LengthUnit unit) {
    // Divides by the factor, so kTwipsPerInch twips give 1.0 inch.
    return twips / twipsPerUnit(unit);
}

int twipsFromLength(double length, LengthUnit unit) {
    const double twips = length * twipsPerUnit(unit);
    // A NaN or infinite input, or a product that overflows to infinity, gives 0.
    if (!std::isfinite(twips)) return 0;
    constexpr double kLimit = 1e9;  // far beyond any page, well inside int
    // Clamping to ±1e9 before lround keeps the cast to int in range; lround rounds halves away
    // from zero, so 12.5 in twips gives 13.
    return static_cast<int>(std::lround(std::fmax(-kLimit, std::fmin(kLimit, twips))));
}

QString unitName(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Inch:
            return QStringLiteral("inch");
        case LengthUnit::Centimetre:
            return QStringLiteral("centimetre");
        case LengthUnit::Point:
            return QStringLiteral("pt");
        case LengthUnit::Twips:
            break;
    }
    return QStringLiteral("twips");
}

int unitDecimals(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Inch:
            return 3;
        case LengthUnit::Centimetre:
        case LengthUnit::Point:
            return 2;
        case LengthUnit::Twips:
            break;
    }
    return 0;
}

}  // namespace vm
