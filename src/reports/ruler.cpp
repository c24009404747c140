/*
 * Draws the designer's inch ruler. rulerMarks() computes the ticks as plain data for a given start
 * inch and size, and paintEvent() only draws them on the fill colour. Each setter stores its value
 * and schedules a repaint.
 */
#include "reports/ruler.h"

#include <QPainter>
#include <cmath>

#include "layout/layout_units.h"

namespace vm {

namespace {

constexpr int kTicksPerInch = 16;

}  // namespace

std::vector<RulerMark> rulerMarks(double startInch, int width, int height) {
    // The pixel distance between sixteenth-inch ticks, for example 96 / 16 = 6 at 96 layout pixels
    // an inch.
    const int step = int(kLayoutPixelsPerInch) / kTicksPerInch;
    std::vector<RulerMark> marks;
    // The sixteenth-inch count at the left edge, truncated. A start of 1.5 gives tick 24, a
    // half-inch tick (24 % 8 == 0 but 24 % 16 != 0).
    int tick = int(std::trunc(startInch * kTicksPerInch));
    for (int x = 0; x < width; x += step, ++tick) {
        RulerMark mark{x, height / 4, 0};
        // Every eighth tick is a half inch; the whole-inch check below overrides its length.
        if (tick % (kTicksPerInch / 2) == 0) mark.length = height / 2;
        if (tick % kTicksPerInch == 0) {
            mark.length = height;
            mark.inch = tick / kTicksPerInch;
        }
        marks.push_back(mark);
    }
    return marks;
}

THRuler::THRuler(QWidget* parent) : QWidget(parent), color_(Qt::yellow) {
    setObjectName(QStringLiteral("HRuler"));
    resize(768, 33);
}

void THRuler::setStartInch(double inch) {
    startInch_ = inch;
    update();
}

void THRuler::setAlignHRuler(int align) {
    // Values outside 0 to 2 are ignored and leave the ruler unchanged.
    if (align < 0 || align > 2) return;
    align_ = align;
    update();
}

void THRuler::setColor(const QColor& color) {
    color_ = color;
    update();
}

void THRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    QFont font(QStringLiteral("SmallFonts"));
    font.setPointSize(7);
    painter.setFont(font);
    const QColor grey(128, 128, 128);
    painter.setPen(grey);
    const int h = height();
    const int ascent = painter.fontMetrics().ascent();
    for (const RulerMark& mark : rulerMarks(startInch_, width(), h)) {
        // Ticks rise from the bottom edge by their length.
        painter.drawLine(mark.x, h - mark.length, mark.x, h - 1);
        // A zero inch is never labelled; numbers sit a quarter of the way down, 3 pixels right of
        // their tick.
        if (mark.inch != 0)
            painter.drawText(mark.x + 3, h / 4 + ascent, QString::number(mark.inch));
    }
}

}  // namespace vm
