/*
 * Paints the letter designer's ruler from three inputs set by its owner: the page, the caret
 * paragraph's settings and the pixel x of the left margin. Every position goes through xOfTwips,
 * so sideways scrolling only needs setTextOrigin, and each setter repaints. A paint fills the
 * background, shades the paper, lightens the text area between the margins, then draws eighth-inch
 * ticks and the indent marks.
 */
#include "letters/designer/letter_ruler.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace vm {

namespace {

// Ruler height in pixels, half-width of an indent mark in pixels, and ticks per inch.
constexpr int kHeight = 22;
constexpr int kMarkSize = 5;
constexpr int kTicksPerInch = 8;

}  // namespace

TLetterRuler::TLetterRuler(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WPRuler1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TLetterRuler::sizeHint() const {
    return {400, kHeight};
}

void TLetterRuler::setPage(const LetterPage& page) {
    page_ = page;
    update();
}

void TLetterRuler::setParagraph(const ParagraphSettings& paragraph) {
    paragraph_ = paragraph;
    update();
}

void TLetterRuler::setTextOrigin(int x) {
    origin_ = x;
    update();
}

// Measured from the left margin, which sits at origin_: with a 1440-twip margin, xOfTwips(1440) is
// origin_ and xOfTwips(0) lies one margin's width to its left.
int TLetterRuler::xOfTwips(int twips) const {
    return origin_ + int(std::lround(documentUnitsFromTwips(twips - page_.marginLeft)));
}

int TLetterRuler::leftIndentX() const {
    return xOfTwips(page_.marginLeft + paragraph_.leftIndent);
}

int TLetterRuler::firstIndentX() const {
    // When the first line follows the left indent its offset counts as zero, so its mark sits
    // right above the left indent's mark.
    const int first = paragraph_.firstSameAsLeft ? 0 : paragraph_.firstIndent;
    return xOfTwips(page_.marginLeft + paragraph_.leftIndent + first);
}

int TLetterRuler::rightIndentX() const {
    // Measured back from the paper's right edge by the right margin and then the right indent.
    return xOfTwips(page_.paperWidth - page_.marginRight - paragraph_.rightIndent);
}

void TLetterRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int paperLeft = xOfTwips(0);
    const int paperRight = xOfTwips(page_.paperWidth);
    const QRect paper(paperLeft, 2, paperRight - paperLeft, height() - 4);
    painter.fillRect(paper, palette().mid());
    const int textLeft = xOfTwips(page_.marginLeft);
    const int textRight = xOfTwips(page_.paperWidth - page_.marginRight);
    painter.fillRect(QRect(textLeft, 2, textRight - textLeft, height() - 4), palette().base());
    painter.setPen(palette().text().color());
    paintTicks(painter);
    paintIndents(painter);
}

void TLetterRuler::paintTicks(QPainter& painter) const {
    const double perInch = documentUnitsPerInch();
    const int paperLeft = xOfTwips(0);
    // One tick per eighth of an inch that fits on the paper, rounding down: an 8.5-inch sheet gets
    // 68.
    const int ticks = int(std::floor(inchesFromTwips(page_.paperWidth) * kTicksPerInch));
    for (int i = 1; i <= ticks; ++i) {
        const int x = paperLeft + int(std::lround(i * perInch / kTicksPerInch));
        // Ticks scrolled outside the widget are skipped.
        if (x < 0 || x > width()) continue;
        // Inch ticks take half the height, half-inch ticks a third, the rest a sixth; at the
        // 22-pixel height that is 11, 7 and 3 pixels.
        const int length = i % kTicksPerInch == 0         ? height() / 2
                           : i % (kTicksPerInch / 2) == 0 ? height() / 3
                                                          : height() / 6;
        painter.drawLine(x, height() - 3 - length, x, height() - 3);
    }
}

void TLetterRuler::paintIndents(QPainter& painter) const {
    painter.setBrush(palette().button());
    const int bottom = height() - 2;
    // The first line's mark hangs from the top, the indents stand at the foot.
    const int first = firstIndentX();
    painter.drawPolygon(QPolygon({QPoint(first - kMarkSize, 1), QPoint(first + kMarkSize, 1),
                                  QPoint(first, 1 + kMarkSize)}));
    for (const int x : {leftIndentX(), rightIndentX()}) {
        painter.drawPolygon(QPolygon({QPoint(x - kMarkSize, bottom), QPoint(x + kMarkSize, bottom),
                                      QPoint(x, bottom - kMarkSize)}));
    }
}

}  // namespace vm
