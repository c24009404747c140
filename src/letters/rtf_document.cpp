#include "rtf_document.h"

#include <cmath>

namespace vm::letters {

LetterPage LetterPage::rtfDefault() {
    LetterPage page;
    page.marginLeft = 1800;
    page.marginRight = 1800;
    return page;
}

bool LetterPage::leavesTextArea() const {
    return marginLeft + marginRight < paperWidth && marginTop + marginBottom < paperHeight;
}

double pointsFromTwips(int twips) {
    return twips / 20.0;
}

int twipsFromPoints(double points) {
    const double twips = points * 20.0;
    if (!std::isfinite(twips)) return 0;
    constexpr double kLimit = 1e9;  // far beyond any page, well inside int
    return static_cast<int>(std::lround(std::fmax(-kLimit, std::fmin(kLimit, twips))));
}

bool isTextCharacter(char32_t c) {
    if (c == U'\t') return true;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;  // a half of a pair alone
    switch (c) {
        case 0x2029:  // paragraph separator: a block break in QTextDocument
        case 0xFDD0:  // beginning and end of a frame
        case 0xFDD1:
        case 0xFFFC:  // the placeholder of an image or other object
            return false;
        default:
            return c <= 0x10FFFF;
    }
}

QString rtfFontName(QString name) {
    name.removeIf([](QChar c) { return c == u';' || c == u'\t' || c == QChar::LineSeparator; });
    return name.trimmed();
}

}  // namespace vm::letters
