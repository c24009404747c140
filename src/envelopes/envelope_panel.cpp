#include "envelopes/envelope_panel.h"

#include <QPainter>
#include <cmath>

#include "layout/layout_units.h"
#include "layout/object_registry.h"

namespace vm {

namespace {

int inchPixels(double inches) {
    return int(std::trunc(inches * kLayoutPixelsPerInch));
}

}  // namespace

PrinterGeometry PrinterGeometry::fromInches(QSizeF page, QMarginsF unprintable) {
    PrinterGeometry g;
    g.left = inchPixels(unprintable.left());
    g.top = inchPixels(unprintable.top());
    g.right = inchPixels(unprintable.right());
    g.bottom = inchPixels(unprintable.bottom());
    g.pageWidth = inchPixels(page.width());
    g.pageHeight = inchPixels(page.height());
    return g;
}

const ObjectRegistry& envelopeObjectRegistry() {
    static const ObjectRegistry registry = layoutObjectRegistry().subset(
        {"TGLineShape", "TGPostNetBarCode", "TGFIMBarCode", "TGIMBarCode", "TGImage",
         "TGLabelShapes", "TGPLabel", "TGPDLabel", "TGMultiLineLabel", "TGDMultiLineAddressLabel"});
    return registry;
}

TEnvelopePanel::TEnvelopePanel(QWidget* parent) : TGDataPanel(envelopeObjectRegistry(), parent) {
    setObjectName(QStringLiteral("EnvelopePanel"));
    setDrawOutline(true);
    setShape(TLabelShapeType::lsRectangle);
    setGridSize(TGridSize::gs4x4);
}

bool TEnvelopePanel::offersTool(TLPanelState state) {
    switch (state) {
        case TLPanelState::psCounterLabel:
        case TLPanelState::psSymbolLabel:
        case TLPanelState::psMultiLineDataLabel:
            return false;
        default:
            return true;
    }
}

void TEnvelopePanel::setPanelState(TLPanelState state) {
    if (state == state_ || !offersTool(state)) return;
    state_ = state;
    setPointing(state == TLPanelState::psPointing);
    setCursor(state == TLPanelState::psPointing ? Qt::ArrowCursor : Qt::DragCopyCursor);
}

void TEnvelopePanel::placeObject(const QRect& rect) {
    placeToolObject(state_, rect);
}

void TEnvelopePanel::setPrinterGeometry(const PrinterGeometry& geometry) {
    printer_ = geometry;
    update();
}

void TEnvelopePanel::setShowPrinterMargins(bool on) {
    showPrinterMargins_ = on;
    update();
}

void TEnvelopePanel::setShowTemplate(bool on) {
    showTemplate_ = on;
    update();
}

std::vector<TEnvelopePanel::TemplateArea> TEnvelopePanel::templateAreas() const {
    const double z = zoom();
    const auto in = [z](double inches) {
        return int(std::trunc(kLayoutPixelsPerInch * inches * z));
    };
    const int w = width();
    const int h = height();
    // Envelopes wider than a #10 and a quarter keep the address area 9 3/4
    // inches wide from the right; smaller ones start it half an inch in.
    const bool wide = int(std::trunc(w / z)) >= int(std::trunc(kLayoutPixelsPerInch * 10.25));
    const int addressLeft = wide ? w - in(9.75) : in(0.5);
    // Rectangles are given by their corners, as they are drawn.
    const auto corners = [](int l, int t, int r, int b) {
        return QRect(QPoint(l, t), QPoint(r, b));
    };
    return {
        {corners(1, 1, w / 2, std::min(h - in(2.75), h / 3)),
         QStringLiteral("[Return Address Area]")},
        {corners(w - in(4), h - in(0.625), w - in(0.5), h - 1),
         QStringLiteral("[Barcode Clear Zone]")},
        {corners(addressLeft, h - in(2.75), w - in(0.5), h - in(0.625)),
         QStringLiteral("[Address Area]")},
        {corners(w - in(3), 1, w - in(2), in(0.625)), QStringLiteral("[FIM Area]")},
    };
}

QRect TEnvelopePanel::printableOutline() const {
    const double z = zoom();
    const auto at = [z](int pixels) { return int(std::trunc(pixels * z)); };
    return QRect(
        QPoint(at(printer_.left), at(printer_.top)),
        QPoint(at(printer_.pageWidth - printer_.right), at(printer_.pageHeight - printer_.bottom)));
}

void TEnvelopePanel::paintGuides(QPainter& painter) {
    if (showTemplate_) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(std::max(1, int(std::trunc(8 * zoom()))));
        painter.setFont(font);
        painter.setBrush(QColor(239, 239, 239));
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        const auto areas = templateAreas();
        for (const TemplateArea& area : areas) painter.drawRect(area.rect.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        for (const TemplateArea& area : areas) {
            const QPoint corner = area.rect.topLeft() + QPoint(2, 2);
            painter.drawText(corner + QPoint(0, metrics.ascent()), area.caption);
        }
    }
    if (showPrinterMargins_) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        painter.drawRect(printableOutline().adjusted(0, 0, -1, -1));
    }
}

}  // namespace vm
