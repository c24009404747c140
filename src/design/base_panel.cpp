// The surface's objects, properties, zoom and painting; the mouse and the
// keys are in base_panel_input.cpp.
#include "design/base_panel.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "design/surface_dialogs.h"
#include "layout/graphic_control.h"
#include "layout/object_filer.h"
#include "layout/object_registry.h"

namespace vm {

TGBasePanel::TGBasePanel(QWidget* parent) : TGBasePanel(layoutObjectRegistry(), parent) {}

TGBasePanel::TGBasePanel(const ObjectRegistry& registry, QWidget* parent)
    : QWidget(parent), filer_(registry), clipboard_(filer_) {
    clock_.start();
    setObjectName(QStringLiteral("TGBasePanel"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
}

TGBasePanel::~TGBasePanel() {
    // Menus (open, or closed and not yet deleted) go first: their end must
    // not call back into a surface that is half gone.
    for (QMenu* menu : findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        disconnect(menu, nullptr, this, nullptr);
        delete menu;
    }
    selection_.clear();
    for (auto& object : objects_) object->setHost(nullptr);
}

void TGBasePanel::setPointing(bool on) {
    pointing_ = on;
    setCursor(on ? Qt::ArrowCursor : Qt::CrossCursor);
}

void TGBasePanel::setDrawOutline(bool on) {
    drawOutline_ = on;
    update();
}

void TGBasePanel::setShape(TLabelShapeType shape) {
    shape_ = shape;
    update();
}

void TGBasePanel::setGridSize(TGridSize size) {
    gridSize_ = size;
    update();
}

void TGBasePanel::setShowGrid(bool on) {
    showGrid_ = on;
    update();
}

void TGBasePanel::setSnapToGrid(bool on) {
    snapToGrid_ = on;
}

design::Grid TGBasePanel::grid() const {
    if (!snapToGrid_) return {};
    const int step = gridSize_ == TGridSize::gs8x8 ? 8 : 4;
    return {step, step};
}

void TGBasePanel::setZoom(double zoom) {
    if (zoom <= 0) zoom = 1.0;
    if (zoom == zoom_) return;
    const double r = zoom / zoom_;
    resize(static_cast<int>(std::lround(width() * r)), static_cast<int>(std::lround(height() * r)));
    for (auto& object : objects_) object->setScale(zoom);
    zoom_ = zoom;
    update();
}

void TGBasePanel::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

std::vector<TGGraphicControl*> TGBasePanel::objects() const {
    std::vector<TGGraphicControl*> out;
    for (const auto& object : objects_) out.push_back(object.get());
    return out;
}

bool TGBasePanel::nameInUse(const QString& name) const {
    for (const auto& object : objects_) {
        if (object->name() == name) return true;
    }
    return false;
}

TGGraphicControl* TGBasePanel::addObject(std::unique_ptr<TGGraphicControl> object,
                                         const QRect& rect) {
    object->setHost(this);
    if (!object->objectMenu()) object->buildObjectMenu();
    object->setName(
        firstFreeComponentName([this](const QString& name) { return nameInUse(name); }));
    object->setScale(zoom_);
    object->setBounds(design::addedBounds(rect));
    objects_.push_back(std::move(object));
    emit labelChanged();
    update();
    return objects_.back().get();
}

void TGBasePanel::removeObject(TGGraphicControl* object) {
    selection_.remove(object);
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() != object) continue;
        objects_.erase(it);
        emit labelChanged();
        update();
        return;
    }
}

void TGBasePanel::clearAll() {
    selection_.clear();
    objects_.clear();
    update();
}

TGGraphicControl* TGBasePanel::objectAt(QPoint point) const {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if ((*it)->bounds().contains(point)) return it->get();
    }
    return nullptr;
}

bool TGBasePanel::isSelected(const TGGraphicControl& object) const {
    return selection_.contains(&object);
}

void TGBasePanel::deselect(TGGraphicControl& object) {
    selection_.remove(&object);
    update();
}

void TGBasePanel::placeObject(const QRect&) {}

LayoutDialogs& TGBasePanel::dialogs() {
    if (!dialogs_) dialogs_ = std::make_unique<SurfaceDialogs>(this);
    return *dialogs_;
}

void TGBasePanel::applyFrame(const QRect& from, const QRect& to) {
    std::vector<design::Placed> placed = selectedPlaces();
    design::followFrame(placed, from, to);
    applyPlaced(placed);
}

void TGBasePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QPainterPath outline;
    const QRectF box(0, 0, width() - 1, height() - 1);
    switch (shape_) {
        case TLabelShapeType::lsRectangle:
            outline.addRect(box);
            break;
        case TLabelShapeType::lsRoundRect:
            outline.addRoundedRect(box, 12, 12);
            break;
        case TLabelShapeType::lsEllipse:
            outline.addEllipse(box);
            break;
    }
    if (!picture_.isNull()) {
        painter.save();
        painter.setClipPath(outline);
        painter.drawImage(rect(), picture_);
        painter.restore();
    }
    if (showGrid_) {
        // Green dots on an 8 x 8 tile: four of them for the fine grid, one
        // for the coarse.
        painter.save();
        painter.setClipPath(outline);
        painter.setPen(QColor(0x00, 0x80, 0x00));
        const bool fine = gridSize_ == TGridSize::gs4x4;
        for (int y = 0; y < height(); y += 8) {
            for (int x = 0; x < width(); x += 8) {
                painter.drawPoint(x + 2, y + 2);
                if (!fine) continue;
                painter.drawPoint(x + 6, y + 2);
                painter.drawPoint(x + 2, y + 6);
                painter.drawPoint(x + 6, y + 6);
            }
        }
        painter.restore();
    }
    if (drawOutline_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawPath(outline);
    }
    painter.save();
    paintGuides(painter);
    painter.restore();
    for (const auto& object : objects_) object->paintAt(painter);
    // Where a drag, a rubber band or the arrow keys would take things.
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    if (drag_ && drag_->to != drag_->frame) painter.drawRect(drag_->to.adjusted(2, 2, -4, -4));
    if (band_) painter.drawRect(*band_);
    if (keyed_) painter.drawRect(*keyed_);
}

}  // namespace vm
