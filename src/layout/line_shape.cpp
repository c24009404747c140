#include "line_shape.h"

#include <QPainter>

#include "layout_units.h"
#include "print/print_job.h"
#include "shapes.h"

namespace vm {

const QStringList& EnumNames<TLineStyle>::names() {
    static const QStringList n = {"stHorizontal", "stVertical", "stAngleSlopingUp",
                                  "stAngleSlopingDown"};
    return n;
}

TGLineShape::TGLineShape(QObject* owner) : TGGraphicControl(owner) {
    setLoading(true);
    setBounds(0, 0, 10, 10);
    setLoading(false);
}

const PropertyList& TGLineShape::properties() const {
    using T = TGLineShape;
    static const PropertyList list =
        PropertyBuilder<T>(TGGraphicControl::properties())
            .addEnum("LineStyle", TLineStyle::stHorizontal, StoreRule::WhenNotDefault,
                     &T::lineStyle, &T::setLineStyle)
            .addPen(&T::pen, &T::setPen)
            .list();
    return list;
}

void TGLineShape::setLineStyle(TLineStyle style) {
    lineStyle_ = style;
    repaint();
}

void TGLineShape::setPen(const LayoutPen& pen) {
    pen_ = pen;
    repaint();
}

QLine TGLineShape::screenLine() const {
    const int w = zoomedPenWidth(pen_.width, scale());
    const int h = w / 2;
    switch (lineStyle_) {
        case TLineStyle::stVertical:
            return QLine(h, h, h, height() + h - w + 1);
        case TLineStyle::stAngleSlopingUp:
            return QLine(width(), 0, 0, height());
        case TLineStyle::stAngleSlopingDown:
            return QLine(0, 0, width(), height());
        default:
            return QLine(h, h, width() + h - w + 1, h);
    }
}

QLineF TGLineShape::paperLine(double x, double y) const {
    const QRect b = unzoomedBounds();
    const int h = pen_.width / 2;
    const double x1 = x + layoutPixelsToInches(b.left());
    const double x2 = x + layoutPixelsToInches(b.left() + b.width());
    const double y1 = y + layoutPixelsToInches(b.top() + h);
    const double y2 = y + layoutPixelsToInches(b.top() + b.height() + h);
    switch (lineStyle_) {
        case TLineStyle::stVertical:
            return QLineF(x1, y1, x1, y2);
        case TLineStyle::stAngleSlopingUp:
            return QLineF(x1, y2, x2, y1);
        case TLineStyle::stAngleSlopingDown:
            return QLineF(x1, y1, x2, y2);
        default:
            return QLineF(x1, y1, x2, y1);
    }
}

void TGLineShape::paint(QPainter& painter) {
    const int w = zoomedPenWidth(pen_.width, scale());
    painter.save();
    if (w > 0) {
        QPen pen(colorFromStored(pen_.color), w, pen_.qtStyle());
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(screenLine());
    }
    painter.restore();
    paintSelection(painter);
}

void TGLineShape::printObject(PrintJob& job, double x, double y) {
    PrintPen pen;
    pen.color = colorFromStored(pen_.color);
    pen.style = pen_.qtStyle();
    pen.width = linePenWidthInches(pen_.width);
    if (pen.width <= 0) {
        pen.unit = PenUnit::DevicePixels;  // never thinner than one dot
        pen.width = 1;
    }
    job.setPen(pen);
    const QLineF line = paperLine(x, y);
    job.drawLine(line.x1(), line.y1(), line.x2(), line.y2());
}

void TGLineShape::stretchToEdges() {
    if (!host()) return;
    const QSize surface = host()->surfaceSize();
    if (lineStyle_ == TLineStyle::stHorizontal) setBounds(0, top(), surface.width(), height());
    if (lineStyle_ == TLineStyle::stVertical) setBounds(left(), 0, width(), surface.height());
}

void TGLineShape::addMenuEntries(ObjectMenu& m) {
    m.addSeparator();
    ObjectMenu* style = m.addSubMenu("Style");
    const QStringList captions = {"Horizontal", "Vertical", "Angled Sloping Up",
                                  "Angled Sloping Down"};
    for (int i = 0; i < 4; ++i) {
        style->addCheckable(
            captions[i],
            [this, i] {
                setLineStyle(TLineStyle(i));
                notifyChanged();
            },
            i);
    }
    addPenEntries(m, "Color", pen_);
    m.addSeparator();
    m.addAction("Stretch To Edges", [this] {
        stretchToEdges();
        notifyChanged();
    });
}

void TGLineShape::popupMenuPopup() {
    ObjectMenu* m = objectMenu();
    if (!m) return;
    if (QAction* entry = m->find("Style")) {
        for (QAction* a : m->subMenu(entry)->actions()) {
            a->setChecked(a->data().toInt() == int(lineStyle_));
        }
    }
    tickLineThickness(*m, pen_.width);
}

}  // namespace vm
