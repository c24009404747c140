#include "core/measure.h"

#include <cmath>

namespace vm {

// Multiplying before dividing keeps exact results exact: 969 px at 120 ppi is
// 8075 thousandths, but 969 / 120 * 1000 lands just below and truncates to 8074.

int thousandthsToPixels(int thousandths, double pixelsPerInch) {
    return int(std::lround(thousandths * pixelsPerInch / 1000.0));
}

int pixelsToThousandths(int pixels, double pixelsPerInch) {
    return int(std::trunc(pixels * 1000.0 / pixelsPerInch));
}

double pixelsToInches(int pixels, double pixelsPerInch) {
    return pixels / pixelsPerInch;
}

}  // namespace vm
