#pragma once

#include "graphic_control.h"

namespace vm {

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
template <>
struct EnumNames<TShapeType> {
    static const QStringList& names();
};

// A rectangle, rounded rectangle or ellipse filling its box.
class TGLabelShapes : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGLabelShapes(QObject* owner = nullptr);
    QString className() const override { return QStringLiteral("TGLabelShapes"); }
    const PropertyList& properties() const override;

    // Transparent is the clear brush; turning it off gives a solid one.
    bool transparent() const { return brush_.style == TBrushStyle::bsClear; }
    void setTransparent(bool on);
    LayoutBrush brush() const { return brush_; }
    void setBrush(const LayoutBrush& brush);
    LayoutPen pen() const { return pen_; }
    void setPen(const LayoutPen& pen);
    int roundPerc() const { return roundPerc_; }
    void setRoundPerc(int percent);
    TShapeType shape() const { return shape_; }
    void setShape(TShapeType shape);

    bool isRounded() const;
    bool isElliptic() const;

    void popupMenuPopup() override;
    void paint(QPainter& painter) override;
    void printObject(PrintJob& job, double x, double y) override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;

private:
    LayoutBrush brush_;
    LayoutPen pen_;
    int roundPerc_ = 25;
    TShapeType shape_ = TShapeType::stRectangle;
};

// The shape kind of report layouts; it behaves as the label shape.
class Trpshapes : public TGLabelShapes {
    Q_OBJECT
public:
    explicit Trpshapes(QObject* owner = nullptr) : TGLabelShapes(owner) {}
    QString className() const override { return QStringLiteral("Trpshapes"); }
};

// "1 Point" .. "10 Point": pen widths 1 to 10 pixels.
void addLineThicknessMenu(ObjectMenu& menu, std::function<void(int)> choose);
void tickLineThickness(ObjectMenu& menu, int width);

}  // namespace vm
