/*
 * ReportMiniatureGeometry turns a report's settings into rectangles at 20 pixels to the inch: the
 * page, the printable area inside the margins, and the four bands placed within that area.
 * TReportMiniature builds a fresh geometry from the settings it refers to on each paint and each
 * press, so edits made elsewhere to those settings show at the next repaint. Painting and
 * hit-testing use the same rectangles but in opposite order, so whichever band is drawn on top
 * also wins the click.
 */
#include "reports/report_miniature.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "layout/layout_units.h"
#include "reports/report_designer_layout.h"

namespace vm {

namespace {

constexpr int kMiniaturePixelsPerInch = 20;

}  // namespace

// Multiplying before dividing keeps the result whole and exact per inch: kLayoutPixelsPerInch
// layout pixels give exactly 20, and any remainder is truncated toward zero.
int ReportMiniatureGeometry::scaled(int pixels) const {
    // In whole numbers: a fraction of 4.8 would make an inch 19 pixels.
    return pixels * kMiniaturePixelsPerInch / int(kLayoutPixelsPerInch);
}

QRect ReportMiniatureGeometry::pageRect() const {
    return {kInset, kInset, scaled(settings_.pageWidth), scaled(settings_.pageHeight)};
}

QRect ReportMiniatureGeometry::printableRect() const {
    const QRect page = pageRect();
    const int left = scaled(settings_.leftMargin);
    const int top = scaled(settings_.topMargin);
    // The area starts one pixel up and left of the margin, and its size is the page less both
    // margins on each axis.
    return {page.left() + left - 1, page.top() + top - 1,
            page.width() - left - scaled(settings_.rightMargin),
            page.height() - top - scaled(settings_.bottomMargin)};
}

QRect ReportMiniatureGeometry::bandRect(ReportBand band) const {
    const QRect area = printableRect();
    // A band whose height scales below kLeastBand pixels, including a height of 0, is still given
    // 5 pixels.
    const auto high = [this](int pixels) { return std::max(kLeastBand, scaled(pixels)); };
    const int header = high(settings_.headerHeight);
    const int detail = high(settings_.detailHeight);
    switch (band) {
        case ReportBand::Header:
            return {area.left(), area.top(), area.width(), header};
        case ReportBand::Detail:
            return {area.left(), area.top() + header, area.width(), detail};
        case ReportBand::Memo:
            // The memo has a fixed height from the designer's memo area rather than from the
            // settings.
            return {area.left(), area.top() + header + detail, area.width(),
                    high(ReportDesignerLayout::kMemoAreaHeight)};
        case ReportBand::Footer: {
            const int footer = high(settings_.footerHeight);
            // QRect's bottom() is top + height - 1, so adding 1 makes the footer's last row the
            // printable area's last row.
            return {area.left(), area.bottom() + 1 - footer, area.width(), footer};
        }
    }
    // Reached only for a value outside the four cases, giving an empty rectangle that contains no
    // point.
    return {};
}

std::optional<ReportBand> ReportMiniatureGeometry::bandAt(QPoint point) const {
    // The footer is drawn last, so it is the one on top where bands meet.
    for (const ReportBand band :
         {ReportBand::Footer, ReportBand::Memo, ReportBand::Detail, ReportBand::Header}) {
        if (bandRect(band).contains(point)) return band;
    }
    return std::nullopt;
}

QSize ReportMiniatureGeometry::boxSize() {
    // The longest side of A4, either way round.
    const int longest = int(std::trunc(11.68 * kMiniaturePixelsPerInch)) + 1;
    // 11.68 × 20 = 233.6, truncated to 233 and then 234; with a 10-pixel inset on each side the
    // box is 254 by 254, square so either orientation fits.
    return {longest + 2 * kInset, longest + 2 * kInset};
}

TReportMiniature::TReportMiniature(const ReportSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setObjectName(QStringLiteral("PageMiniature"));
    setMinimumSize(ReportMiniatureGeometry::boxSize());
}

QSize TReportMiniature::sizeHint() const {
    return ReportMiniatureGeometry::boxSize();
}

void TReportMiniature::paintEvent(QPaintEvent*) {
    const ReportMiniatureGeometry geometry(settings_);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // A one-pixel pen draws a rectangle one pixel wider and taller than the QRect, so shrinking it
    // keeps the outline inside the page.
    painter.drawRect(geometry.pageRect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(geometry.printableRect().adjusted(0, 0, -1, -1));
    // Drawn header first and footer last, so where bands overlap the footer paints on top,
    // matching bandAt's order.
    for (const ReportBand band :
         {ReportBand::Header, ReportBand::Detail, ReportBand::Memo, ReportBand::Footer}) {
        const QRect r = geometry.bandRect(band);
        const BandStyle& style = settings_.style(band);
        painter.fillRect(r, style.shade());
        // A negative width counts as 0, and a band of width 0 gets its shade but no outline.
        const int w = std::max(0, style.lineWidth);
        if (w == 0) continue;
        // Each outline is a filled strip laid inside the band's rectangle, so a width of 3 eats
        // three pixels into the band.
        if (style.outlineTop) painter.fillRect(r.left(), r.top(), r.width(), w, Qt::black);
        if (style.outlineBottom)
            painter.fillRect(r.left(), r.bottom() + 1 - w, r.width(), w, Qt::black);
        if (style.outlineLeft) painter.fillRect(r.left(), r.top(), w, r.height(), Qt::black);
        if (style.outlineRight)
            painter.fillRect(r.right() + 1 - w, r.top(), w, r.height(), Qt::black);
    }
}

void TReportMiniature::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const ReportMiniatureGeometry geometry(settings_);
    // A band takes the click first; a press on the page but outside every band, as in a margin,
    // reports the page, and a press outside the page reports nothing.
    if (const std::optional<ReportBand> band = geometry.bandAt(at)) {
        emit bandClicked(*band);
    } else if (geometry.pageRect().contains(at)) {
        emit pageClicked();
    }
}

}  // namespace vm
