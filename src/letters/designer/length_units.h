#pragma once
// The units the letter designer's page and paragraph dialogs show lengths
// in. Lengths are kept in twips; a unit only says how they are shown and
// typed.

#include <QString>

namespace vm {

enum class LengthUnit { Inch, Centimetre, Twips, Point };

// `twips` in the unit.
double lengthFromTwips(int twips, LengthUnit unit);
// A length typed in the unit, rounded to whole twips; not finite gives 0.
int twipsFromLength(double length, LengthUnit unit);

// How the unit is named in the dialogs: "inch", "centimetre", "twips", "pt".
QString unitName(LengthUnit unit);
// The decimals a length in the unit is shown with: enough to reach about
// one twip without showing noise.
int unitDecimals(LengthUnit unit);

}  // namespace vm
