#include "rtf_document.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vm {

LetterPage LetterPage::rtfDefault() {
    LetterPage page;
    page.marginLeft = 1800;
    page.marginRight = 1800;
    return page;
}

bool LetterPage::leavesTextArea() const {
    return marginLeft + marginRight < paperWidth && marginTop + marginBottom < paperHeight;
}

double documentUnitsPerInch() {
    // As the text layout reckons it: the primary screen's logical
    // resolution, rounded, or 96 when asked to or without a screen.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return 96.0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            return std::round(screen->logicalDotsPerInchY());
        }
    }
    return 96.0;
}

double documentUnitsFromTwips(int twips) {
    return twips * documentUnitsPerInch() / kTwipsPerInch;
}

int twipsFromDocumentUnits(double units) {
    const double twips = units * kTwipsPerInch / documentUnitsPerInch();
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

}  // namespace vm
