#include "gdi_font.h"

#include <QFontMetricsF>

namespace vm::metafile {

double characterHeight(const QFont& face, double gdiHeight) {
    if (gdiHeight <= 0) return -gdiHeight;
    // The cell is ascent plus descent; measured on a large em so the ratio
    // does not suffer from rounding.
    constexpr int kEm = 1000;
    QFont font(face);
    font.setPixelSize(kEm);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    if (cell <= 0) return gdiHeight;
    return gdiHeight * kEm / cell;
}

}  // namespace vm::metafile
