#pragma once

#include <QLine>

#include "graphic_control.h"

namespace vm {

enum class TLineStyle { stHorizontal, stVertical, stAngleSlopingUp, stAngleSlopingDown };
template <>
struct EnumNames<TLineStyle> {
    static const QStringList& names();
};

// A straight line across its box.
class TGLineShape : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGLineShape(QObject* owner = nullptr);
    QString className() const override { return QStringLiteral("TGLineShape"); }
    const PropertyList& properties() const override;

    TLineStyle lineStyle() const { return lineStyle_; }
    void setLineStyle(TLineStyle style);
    LayoutPen pen() const { return pen_; }
    void setPen(const LayoutPen& pen);

    // End points on screen, in the object's own pixels at the current zoom.
    QLine screenLine() const;
    // End points on paper, inches, with the layout's origin at (x, y).
    QLineF paperLine(double x, double y) const;
    // Horizontal lines span the surface's width, vertical ones its height.
    void stretchToEdges();

    void popupMenuPopup() override;
    void paint(QPainter& painter) override;
    void printObject(PrintJob& job, double x, double y) override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;

private:
    TLineStyle lineStyle_ = TLineStyle::stHorizontal;
    LayoutPen pen_;
};

}  // namespace vm
