#pragma once

#include "graphic_control.h"
#include "text_geometry.h"

namespace vm {

// A single line of text with an optional 3D shadow and highlight, turned by
// 0, 90, 180 or 270 degrees.
class TGBaseLabel : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGBaseLabel(QObject* owner = nullptr);
    const PropertyList& properties() const override;

    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment a);
    int depthHighlight() const { return depthHighlight_; }
    void setDepthHighlight(int d);
    int depthShadow() const { return depthShadow_; }
    void setDepthShadow(int d);
    THighlightDirection directionHighlight() const { return directionHighlight_; }
    void setDirectionHighlight(THighlightDirection d);
    TShadowDirection directionShadow() const { return directionShadow_; }
    void setDirectionShadow(TShadowDirection d);
    int colorHighlight() const { return colorHighlight_; }
    void setColorHighlight(int c);
    int colorShadow() const { return colorShadow_; }
    void setColorShadow(int c);
    int angle() const { return angle_; }
    // Only 0, 90, 180 and 270 are taken.
    void setAngle(int angle);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    LayoutFont font() const { return font_; }
    void setFont(const LayoutFont& font);
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    int backColor() const { return backColor_; }
    void setBackColor(int c);

    Text3DEffects effects() const;
    void setEffects(const Text3DEffects& e);

    // The geometry for the current zoom (recomputed when dirty); adjusts the
    // box to the text as it does when drawing.
    const TextGeometry& geometry();
    void markDirty() { dirty_ = true; }
    // Grows the box to the caption (unrotated labels only).
    void fitToText();

    void setObjectFont(const LayoutFont& font) override;
    void popupMenuPopup() override;
    void paint(QPainter& painter) override;
    void printObject(PrintJob& job, double x, double y) override;

    virtual void editFont();

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    void boundsChanging() override;
    // The caption as it is drawn: kinds that build it refresh it here.
    virtual void prepareCaption(const PrintJob*) {}
    // The text and font as drawn (a symbol font may be drawn through another).
    virtual QString drawnText() const { return caption_; }
    virtual LayoutFont drawnFont() const { return font_; }
    // "-", "Rotation" with its four entries.
    void addRotationMenu(ObjectMenu& menu);
    void changed();  // dirty, repaint

    QString caption_ = QStringLiteral("Text");
    LayoutFont font_;

private:
    TextGeometry computeGeometry(double scale, int boxWidth, int boxHeight) const;
    void drawCopy(QPainter& painter, const EdgeRect& clip, QPoint origin, int color);

    TAlignment alignment_ = TAlignment::taLeftJustify;
    int depthHighlight_ = 0;
    int depthShadow_ = 0;
    THighlightDirection directionHighlight_ = THighlightDirection::hdUpLeft;
    TShadowDirection directionShadow_ = TShadowDirection::sdDownRight;
    int colorHighlight_ = 16776960;
    int colorShadow_ = 8421504;
    int angle_ = 0;
    bool transparent_ = true;
    int backColor_ = 0xFFFFFF;

    bool dirty_ = true;
    TextGeometry geometry_;
};

}  // namespace vm
