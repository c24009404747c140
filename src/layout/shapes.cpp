#include "shapes.h"

#include <QPainter>

#include "layout_units.h"
#include "print/print_job.h"

namespace vm {

const QStringList& EnumNames<TShapeType>::names() {
    static const QStringList n = {"stRectangle",   "stSquare",  "stRoundRect",
                                  "stRoundSquare", "stEllipse", "stCircle"};
    return n;
}

TGLabelShapes::TGLabelShapes(QObject* owner) : TGGraphicControl(owner) {
    setLoading(true);
    setBounds(0, 0, 25, 25);
    setLoading(false);
}

const PropertyList& TGLabelShapes::properties() const {
    using T = TGLabelShapes;
    const LayoutBrush brush;
    static const PropertyList list =
        PropertyBuilder<T>(TGGraphicControl::properties())
            .addBool("Transparent", false, StoreRule::Always, &T::transparent, &T::setTransparent)
            .add(
                "Brush.Color", PropertyKind::Colour, brush.color, StoreRule::WhenNotDefault,
                [](const T& o) { return QVariant(o.brush().color); },
                [](T& o, const QVariant& v) {
                    LayoutBrush b = o.brush();
                    b.color = propertyInt(v, "Brush.Color");
                    o.setBrush(b);
                })
            .add(
                "Brush.Style", PropertyKind::Enumeration, enumName(brush.style),
                StoreRule::WhenNotDefault,
                [](const T& o) { return QVariant(enumName(o.brush().style)); },
                [](T& o, const QVariant& v) {
                    LayoutBrush b = o.brush();
                    b.style = propertyEnum<TBrushStyle>(v, "Brush.Style");
                    o.setBrush(b);
                },
                EnumNames<TBrushStyle>::names())
            .addPen(&T::pen, &T::setPen)
            .addInt("RoundPerc", 25, StoreRule::WhenNotDefault, &T::roundPerc, &T::setRoundPerc)
            .addEnum("Shape", TShapeType::stRectangle, StoreRule::WhenNotDefault, &T::shape,
                     &T::setShape)
            .list();
    return list;
}

void TGLabelShapes::setTransparent(bool on) {
    brush_.style = on ? TBrushStyle::bsClear : TBrushStyle::bsSolid;
    repaint();
}
void TGLabelShapes::setBrush(const LayoutBrush& brush) {
    brush_ = brush;
    repaint();
}
void TGLabelShapes::setPen(const LayoutPen& pen) {
    pen_ = pen;
    repaint();
}
void TGLabelShapes::setRoundPerc(int percent) {
    roundPerc_ = percent;
    repaint();
}
void TGLabelShapes::setShape(TShapeType shape) {
    shape_ = shape;
    if (objectMenu()) buildObjectMenu();  // the rounding entries come and go
    repaint();
}

bool TGLabelShapes::isRounded() const {
    return shape_ == TShapeType::stRoundRect || shape_ == TShapeType::stRoundSquare;
}

bool TGLabelShapes::isElliptic() const {
    return shape_ == TShapeType::stEllipse || shape_ == TShapeType::stCircle;
}

void TGLabelShapes::paint(QPainter& painter) {
    const int w = zoomedPenWidth(pen_.width, scale());
    painter.save();
    // A pen of width 0 draws one pixel wide.
    QPen pen(colorFromStored(pen_.color), std::max(w, 1), pen_.qtStyle());
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(colorFromStored(brush_.color), brush_.qtStyle()));
    const int h = w / 2;
    // The outline's centre line, so the pen's width stays inside the box.
    const QRect r(QPoint(h, h), QPoint(width() + h - w, height() + h - w));
    if (isElliptic()) {
        painter.drawEllipse(r);
    } else if (isRounded()) {
        const int corner = roundPerc_ * std::max(width(), height()) / 100;
        painter.drawRoundedRect(r, corner / 2.0, corner / 2.0);
    } else {
        painter.drawRect(r);
    }
    painter.restore();
    paintSelection(painter);
}

void TGLabelShapes::printObject(PrintJob& job, double x, double y) {
    PrintPen pen;
    pen.color = colorFromStored(pen_.color);
    pen.style = pen_.qtStyle();
    pen.width = shapePenWidthInches(pen_.width);
    if (pen.width <= 0) {
        pen.unit = PenUnit::DevicePixels;  // never thinner than one dot
        pen.width = 1;
    }
    job.setPen(pen);
    job.setBrush(transparent() ? PrintBrush{}
                               : PrintBrush{colorFromStored(brush_.color), brush_.qtStyle()});
    const QRectF rect = paperRect(x, y);
    if (isElliptic()) {
        job.drawEllipse(rect);
    } else if (isRounded()) {
        const double corner = roundPerc_ / 100.0 * std::max(rect.width(), rect.height());
        job.drawRoundRect(rect, corner, corner);
    } else {
        job.drawRect(rect);
    }
    job.setBrush(PrintBrush{});
}

void addLineThicknessMenu(ObjectMenu& m, std::function<void(int)> choose) {
    ObjectMenu* sub = m.addSubMenu("Line Thickness");
    for (int i = 1; i <= 10; ++i) {
        sub->addCheckable(
            QString::number(i) + " Point", [choose, i] { choose(i); }, i);
    }
}

void TGGraphicControl::addPenEntries(ObjectMenu& m, const char* colourCaption, LayoutPen& pen) {
    m.addAction(colourCaption, [this, &pen] {
        if (auto c = dialogs().chooseColor(pen.color)) {
            pen.color = *c;
            repaint();
            notifyChanged();
        }
    });
    addLineThicknessMenu(m, [this, &pen](int w) {
        pen.width = w;
        repaint();
        notifyChanged();
    });
}

void tickLineThickness(ObjectMenu& m, int width) {
    if (QAction* entry = m.find("Line Thickness")) {
        for (QAction* a : m.subMenu(entry)->actions()) a->setChecked(a->data().toInt() == width);
    }
}

void TGLabelShapes::addMenuEntries(ObjectMenu& m) {
    m.addSeparator();
    m.addAction("Background Color", [this] {
        if (auto c = dialogs().chooseColor(brush_.color)) {
            brush_.color = *c;
            if (transparent()) brush_.style = TBrushStyle::bsSolid;
            repaint();
            notifyChanged();
        }
    });
    addPenEntries(m, "Line Color", pen_);
    m.addSeparator();
    m.addCheckable("Transparent", [this] {
        setTransparent(!transparent());
        notifyChanged();
    });
    if (isRounded()) {
        m.addSeparator();
        ObjectMenu* rounding = m.addSubMenu("Degree of Rounding");
        for (int p = 20; p <= 80; p += 10) {
            rounding->addCheckable(
                QString::number(p) + " %",
                [this, p] {
                    setRoundPerc(p);
                    notifyChanged();
                },
                p);
        }
    }
}

void TGLabelShapes::popupMenuPopup() {
    ObjectMenu* m = objectMenu();
    if (!m) return;
    if (QAction* a = m->find("Transparent")) a->setChecked(transparent());
    tickLineThickness(*m, pen_.width);
    if (QAction* entry = m->find("Degree of Rounding")) {
        for (QAction* a : m->subMenu(entry)->actions()) {
            a->setChecked(a->data().toInt() == roundPerc_);
        }
    }
}

}  // namespace vm
