#include "base_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "layout_units.h"
#include "print/print_job.h"
#include "print/text_metrics.h"

namespace vm {

namespace {

// How far the drawn text reaches outward past its clip on paper, so that a
// slightly larger printer font is not shaved at the left and top.
constexpr double kPaperClipSlack = 0.03;

}  // namespace

TGBaseLabel::TGBaseLabel(QObject* owner) : TGGraphicControl(owner) {
    setLoading(true);
    setBounds(0, 0, 142, 33);
    setLoading(false);
}

const PropertyList& TGBaseLabel::properties() const {
    using T = TGBaseLabel;
    static const PropertyList list =
        PropertyBuilder<T>(TGGraphicControl::properties())
            .addEnum("Alignment", TAlignment::taLeftJustify, StoreRule::WhenNotDefault,
                     &T::alignment, &T::setAlignment)
            .addInt("DepthHighlight", 0, StoreRule::WhenNotDefault, &T::depthHighlight,
                    &T::setDepthHighlight)
            .addInt("DepthShadow", 0, StoreRule::WhenNotDefault, &T::depthShadow,
                    &T::setDepthShadow)
            .addEnum("DirectionHighlight", THighlightDirection::hdUpLeft, StoreRule::WhenNotDefault,
                     &T::directionHighlight, &T::setDirectionHighlight)
            .addEnum("DirectionShadow", TShadowDirection::sdDownRight, StoreRule::WhenNotDefault,
                     &T::directionShadow, &T::setDirectionShadow)
            .addInt("colorHighlight", 16776960, StoreRule::WhenNotDefault, &T::colorHighlight,
                    &T::setColorHighlight, PropertyKind::Colour)
            .addInt("colorShadow", 8421504, StoreRule::WhenNotDefault, &T::colorShadow,
                    &T::setColorShadow, PropertyKind::Colour)
            .addInt("Angle", 0, StoreRule::WhenNotDefault, &T::angle, &T::setAngle)
            .addString("Caption", "Text", &T::caption, &T::setCaption)
            .addFont(LayoutFont{}, &T::font, &T::setFont)
            .addBool("Transparent", true, StoreRule::Always, &T::transparent, &T::setTransparent)
            .addInt("BackColor", 0xFFFFFF, StoreRule::Always, &T::backColor, &T::setBackColor,
                    PropertyKind::Colour)
            .list();
    return list;
}

void TGBaseLabel::changed() {
    dirty_ = true;
    repaint();
}

void TGBaseLabel::setAlignment(TAlignment a) {
    alignment_ = a;
    changed();
}
void TGBaseLabel::setDepthHighlight(int d) {
    depthHighlight_ = d;
    changed();
}
void TGBaseLabel::setDepthShadow(int d) {
    depthShadow_ = d;
    changed();
}
void TGBaseLabel::setDirectionHighlight(THighlightDirection d) {
    directionHighlight_ = d;
    changed();
}
void TGBaseLabel::setDirectionShadow(TShadowDirection d) {
    directionShadow_ = d;
    changed();
}
void TGBaseLabel::setColorHighlight(int c) {
    colorHighlight_ = c;
    changed();
}
void TGBaseLabel::setColorShadow(int c) {
    colorShadow_ = c;
    changed();
}
void TGBaseLabel::setCaption(const QString& caption) {
    caption_ = caption;
    changed();
}
void TGBaseLabel::setFont(const LayoutFont& font) {
    font_ = font;
    changed();
}
void TGBaseLabel::setTransparent(bool on) {
    transparent_ = on;
    changed();
}
void TGBaseLabel::setBackColor(int c) {
    backColor_ = c;
    changed();
}

void TGBaseLabel::setAngle(int angle) {
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return;
    if (angle == angle_) return;
    angle_ = angle;
    dirty_ = true;
    if (angle != 0) alignment_ = TAlignment::taLeftJustify;
    const bool upright = angle == 0 || angle == 180;
    if ((upright && width() < height()) || (!upright && height() < width())) {
        setBounds(left(), top(), height(), width());
    }
    repaint();
}

Text3DEffects TGBaseLabel::effects() const {
    return {depthHighlight_,       depthShadow_,    int(directionHighlight_),
            int(directionShadow_), colorHighlight_, colorShadow_, font_};
}

void TGBaseLabel::setEffects(const Text3DEffects& e) {
    depthHighlight_ = e.depthHighlight;
    depthShadow_ = e.depthShadow;
    directionHighlight_ = THighlightDirection(std::clamp(e.directionHighlight, 0, 5));
    directionShadow_ = TShadowDirection(std::clamp(e.directionShadow, 0, 5));
    colorHighlight_ = e.colorHighlight;
    colorShadow_ = e.colorShadow;
    font_ = e.font;
    changed();
}

TextGeometry TGBaseLabel::computeGeometry(double scale, int boxWidth, int boxHeight) const {
    const QFontMetrics fm(drawnFont().toQFont(scale),
                          const_cast<QPaintDevice*>(layoutMeasureDevice()));
    TextGeometryInput in;
    in.angle = angle_;
    in.width = boxWidth;
    in.height = boxHeight;
    in.lineHeight = fm.height() + fm.leading();
    in.textWidth = fm.horizontalAdvance(drawnText() + ' ');
    in.shadow = shadowOffset(directionShadow_, depthShadow_);
    in.highlight = highlightOffset(directionHighlight_, depthHighlight_);
    in.alignment = alignment_;
    return computeTextGeometry(in);
}

const TextGeometry& TGBaseLabel::geometry() {
    if (dirty_) {
        prepareCaption(nullptr);
        geometry_ = computeGeometry(scale(), width(), height());
        resizeQuietly(geometry_.width, geometry_.height);
        dirty_ = false;
    }
    return geometry_;
}

void TGBaseLabel::fitToText() {
    if (angle_ != 0) return;
    dirty_ = true;
    const TextGeometry& g = geometry();
    const QFontMetrics fm(drawnFont().toQFont(scale()),
                          const_cast<QPaintDevice*>(layoutMeasureDevice()));
    const int maxLeft = std::max({g.mainRect.left, g.shadowRect.left, g.highlightRect.left});
    const int maxTop = std::max({g.mainRect.top, g.shadowRect.top, g.highlightRect.top});
    const int w = std::max(width(), maxLeft + fm.horizontalAdvance(drawnText() + "     "));
    const int h = std::max(height(), maxTop + fm.height());
    setBounds(left(), top(), w, h);
    changed();
}

void TGBaseLabel::boundsChanging() {
    dirty_ = true;
    if (width() < 1 || height() < 1) {
        const bool wasLoading = loading();
        setLoading(true);
        setBounds(left(), top(), std::max(1, width()), std::max(1, height()));
        setLoading(wasLoading);
    }
}

void TGBaseLabel::setObjectFont(const LayoutFont& font) {
    font_ = font;
    dirty_ = true;
}

void TGBaseLabel::editFont() {
    if (auto chosen = dialogs().chooseFont(font_)) {
        font_ = *chosen;
        changed();
        notifyChanged();
    }
}

void TGBaseLabel::drawCopy(QPainter& painter, const EdgeRect& clip, QPoint origin, int color) {
    painter.save();
    painter.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top),
                        Qt::IntersectClip);
    painter.setPen(colorFromStored(color));
    painter.translate(origin);
    painter.rotate(-angle_);
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), drawnText());
    painter.restore();
}

void TGBaseLabel::paint(QPainter& painter) {
    if (width() < 5 || height() < 5) dirty_ = true;
    prepareCaption(nullptr);
    dirty_ = true;  // the caption may have changed with it
    const TextGeometry& g = geometry();
    painter.save();
    if (!transparent_)
        painter.fillRect(QRect(0, 0, width(), height()), colorFromStored(backColor_));
    painter.setFont(fontForDevice(drawnFont().toQFont(scale()), painter.device()));
    painter.setBrush(Qt::NoBrush);
    drawCopy(painter, g.shadowRect, g.shadowOrigin, colorShadow_);
    drawCopy(painter, g.highlightRect, g.highlightOrigin, colorHighlight_);
    drawCopy(painter, g.mainRect, g.mainOrigin, font_.color);
    painter.restore();
    paintSelection(painter);
}

void TGBaseLabel::printObject(PrintJob& job, double x, double y) {
    prepareCaption(&job);
    const QRect box = unzoomedBounds();
    const TextGeometry g = computeGeometry(1.0, box.width(), box.height());
    if (scale() == 1.0) resizeQuietly(g.width, g.height);
    dirty_ = true;
    const double left = x + layoutPixelsToInches(box.left());
    const double top = y + layoutPixelsToInches(box.top());

    if (!transparent_) {
        job.setPen(PrintPen{.style = Qt::NoPen});
        job.setBrush(PrintBrush{colorFromStored(backColor_), Qt::SolidPattern});
        job.drawRect(QRectF(left, top, layoutPixelsToInches(g.width - 1),
                            layoutPixelsToInches(g.height - 1)));
        job.setBrush(PrintBrush{});
    }
    PrintFont font = drawnFont().toPrintFont();
    font.rotation = angle_;

    // The origin is the corner of the text cell; the job anchors text at its
    // baseline, one ascent further along the text's own downward direction.
    const double ascent = text_metrics::ascent(font);
    auto printCopy = [&](const EdgeRect& r, QPoint origin, int color) {
        font.color = colorFromStored(color);
        job.setFont(font);
        double ox = left + layoutPixelsToInches(origin.x());
        double oy = top + layoutPixelsToInches(origin.y());
        switch (angle_) {
            case 90:
                ox += ascent;
                break;
            case 180:
                oy -= ascent;
                break;
            case 270:
                ox -= ascent;
                break;
            default:
                oy += ascent;
                break;
        }
        const QRectF clip(
            QPointF(left + layoutPixelsToInches(r.left) - kPaperClipSlack,
                    top + layoutPixelsToInches(r.top) - kPaperClipSlack),
            QPointF(left + layoutPixelsToInches(r.right), top + layoutPixelsToInches(r.bottom)));
        job.printClipped(ox, oy, drawnText(), clip);
    };
    if (depthShadow_ > 0 && directionShadow_ != TShadowDirection::sdNone) {
        printCopy(g.shadowRect, g.shadowOrigin, colorShadow_);
    }
    if (depthHighlight_ > 0 && directionHighlight_ != THighlightDirection::hdNone) {
        printCopy(g.highlightRect, g.highlightOrigin, colorHighlight_);
    }
    printCopy(g.mainRect, g.mainOrigin, font_.color);
    font.rotation = 0;
    font.color = Qt::black;
    job.setFont(font);
}

void TGBaseLabel::addMenuEntries(ObjectMenu& m) {
    m.addSeparator();
    m.addAction("Font", [this] { editFont(); });
    m.addAction("3D Effects", [this] {
        if (auto e = dialogs().edit3DEffects(effects())) {
            setEffects(*e);
            notifyChanged();
        }
    });
    ObjectMenu* align = m.addSubMenu("Alignment");
    align->addCheckable("Left", [this] { setAlignment(TAlignment::taLeftJustify); });
    align->addCheckable("Center", [this] { setAlignment(TAlignment::taCenter); });
    align->addCheckable("Right", [this] { setAlignment(TAlignment::taRightJustify); });
    m.addAction("Background Color", [this] {
        if (auto c = dialogs().chooseColor(backColor_)) {
            backColor_ = *c;
            transparent_ = false;
            changed();
            notifyChanged();
        }
    });
    m.addCheckable("Transparent", [this] {
        setTransparent(!transparent_);
        notifyChanged();
    });
}

void TGBaseLabel::addRotationMenu(ObjectMenu& m) {
    m.addSeparator();
    ObjectMenu* rotation = m.addSubMenu("Rotation");
    const QStringList captions = {"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"};
    for (int i = 0; i < 4; ++i) {
        rotation->addCheckable(captions[i], [this, i] {
            setAngle(i * 90);
            notifyChanged();
        });
    }
}

void TGBaseLabel::popupMenuPopup() {
    ObjectMenu* m = objectMenu();
    if (!m) return;
    auto tick = [m](const QString& path, bool on) {
        if (QAction* a = m->find(path)) a->setChecked(on);
    };
    tick("Alignment/Left", alignment_ == TAlignment::taLeftJustify);
    tick("Alignment/Center", alignment_ == TAlignment::taCenter);
    tick("Alignment/Right", alignment_ == TAlignment::taRightJustify);
    tick("Transparent", transparent_);
    tick("Rotation/No Rotation", angle_ == 0);
    tick("Rotation/90 Degrees", angle_ == 90);
    tick("Rotation/180 Degrees", angle_ == 180);
    tick("Rotation/270 Degrees", angle_ == 270);
}

}  // namespace vm
