#pragma once

namespace vm {

// Conversions between screen pixels and thousandths of an inch at the given
// pixels per inch. Pixels -> thousandths truncates, so a pixel count survives
// the round trip; thousandths come back to within one pixel's worth.
int thousandthsToPixels(int thousandths, double pixelsPerInch);
int pixelsToThousandths(int pixels, double pixelsPerInch);
double pixelsToInches(int pixels, double pixelsPerInch);

}  // namespace vm
