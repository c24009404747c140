#include "graphic_control.h"

#include <QPainter>
#include <vector>

#include "layout_units.h"

namespace vm {

TGGraphicControl::TGGraphicControl(QObject* owner) : QObject(owner) {}

TGGraphicControl::~TGGraphicControl() = default;

const PropertyList& TGGraphicControl::properties() const {
    using B = PropertyBuilder<TGGraphicControl>;
    using T = TGGraphicControl;
    static const PropertyList list =
        B({})
            .addInt("Tag", 0, StoreRule::WhenNotDefault, &T::tag, &T::setTag)
            .addInt("Left", 0, StoreRule::Always, &T::left, &T::setLeft)
            .addInt("Top", 0, StoreRule::Always, &T::top, &T::setTop)
            .addInt("Width", 0, StoreRule::Always, &T::width, &T::setWidth)
            .addInt("Height", 0, StoreRule::Always, &T::height, &T::setHeight)
            .addInt("Cursor", 0, StoreRule::WhenNotDefault, &T::cursor, &T::setCursor)
            .addString("Hint", QString(), &T::hint, &T::setHint)
            .addBool("Locked", false, StoreRule::Always, &T::locked, &T::setLocked)
            .addBool("Unselectable", false, StoreRule::Always, &T::unselectable,
                     &T::setUnselectable)
            .list();
    return list;
}

void TGGraphicControl::setUnselectable(bool on) {
    unselectable_ = on;
    if (on && host_) host_->deselect(*this);
}

void TGGraphicControl::setBounds(int left, int top, int width, int height) {
    bounds_ = QRect(left, top, width, height);
    if (loading_) return;
    boundsChanging();
    checkBoundsChanged();
}

void TGGraphicControl::setScale(double scale) {
    if (scale == scale_ || scale <= 0) return;
    const double r = scale / scale_;
    // Zooming is no edit: the bounds are set quietly.
    const bool wasLoading = loading_;
    loading_ = true;
    setBounds(roundHalfEven(left() * r), roundHalfEven(top() * r), roundHalfEven(width() * r),
              roundHalfEven(height() * r));
    loading_ = wasLoading;
    scale_ = scale;
    lastBounds_ = bounds_;
    if (!loading_) boundsChanging();
}

void TGGraphicControl::checkBoundsChanged() {
    if (bounds_ == lastBounds_) return;
    notifyChanged();
    lastBounds_ = bounds_;
    if (host_) host_->boundsChanged(*this);
}

void TGGraphicControl::printObject(PrintJob&, double, double) {}

void TGGraphicControl::paintAt(QPainter& painter) {
    painter.save();
    painter.translate(left(), top());
    paint(painter);
    painter.restore();
}

void TGGraphicControl::notifyChanged() {
    if (host_ && !host_->printing()) host_->layoutChanged(*this);
}

LayoutDialogs& TGGraphicControl::dialogs() {
    static LayoutDialogs none;
    return host_ ? host_->dialogs() : none;
}

bool TGGraphicControl::pickRecordField(RecordFieldKind kind, QString& name, QString& label) {
    const RecordSource* source = records();
    if (!source) return false;
    const QStringList labels = source->labels(kind);
    if (labels.isEmpty()) return false;
    const QString preselected = labels.contains(label) ? label : labels.first();
    const auto chosen = dialogs().chooseField(labels, preselected);
    if (!chosen) return false;
    const auto field = source->fieldByLabel(*chosen);
    if (!field) return false;
    name = field->name;
    label = field->label;
    notifyChanged();
    if (host()) host()->refreshData();
    return true;
}

void TGGraphicControl::repaint() {
    if (host_ && !host_->printing()) host_->repaint(*this);
}

void TGGraphicControl::paintSelection(QPainter& painter) {
    if (!host_ || !host_->isSelected(*this)) return;
    // 5 x 5 marks at the corners of the box grown by 2 pixels, and on the
    // sides too when this is the only object selected.
    const bool alone = host_->selectionCount() <= 1;
    const QRect r(-2, -2, width() + 4, height() + 4);
    std::vector<QPoint> marks = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    if (alone) {
        const QPoint c = r.center();
        marks.insert(marks.end(), {QPoint(c.x(), r.top()), QPoint(c.x(), r.bottom()),
                                   QPoint(r.left(), c.y()), QPoint(r.right(), c.y())});
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(alone ? colorFromStored(0) : colorFromStored(8421504));
    for (const QPoint& p : marks) painter.drawRect(p.x() - 2, p.y() - 2, 5, 5);
    painter.restore();
}

QRect TGGraphicControl::unzoomedBounds() const {
    if (scale_ == 1.0) return bounds_;
    return QRect(roundHalfEven(left() / scale_), roundHalfEven(top() / scale_),
                 roundHalfEven(width() / scale_), roundHalfEven(height() / scale_));
}

QRectF TGGraphicControl::paperRect(double x, double y) const {
    const QRect b = unzoomedBounds();
    return QRectF(x + layoutPixelsToInches(b.left()), y + layoutPixelsToInches(b.top()),
                  layoutPixelsToInches(b.width()), layoutPixelsToInches(b.height()));
}

void TGGraphicControl::resizeQuietly(int width, int height) {
    const bool resized = bounds_.width() != width || bounds_.height() != height;
    if (lastBounds_ == bounds_) {
        bounds_.setSize(QSize(width, height));
        lastBounds_ = bounds_;
    } else {
        bounds_.setSize(QSize(width, height));
    }
    if (resized && host_) host_->boundsChanged(*this);
}

void TGGraphicControl::buildObjectMenu() {
    menu_ = std::make_unique<ObjectMenu>();
    addCommonEntries(*menu_);
    addMenuEntries(*menu_);
}

void TGGraphicControl::addCommonEntries(ObjectMenu& m) {
    m.addAction("Bring To Front", [this] {
        notifyChanged();
        if (host_) host_->bringToFront(*this);
    });
    m.addAction("Send To Back", [this] {
        notifyChanged();
        if (host_) host_->sendToBack(*this);
    });
    m.addAction("Cut", [this] {
        notifyChanged();
        if (host_) host_->cut(*this);
    });
    m.addAction("Copy", [this] {
        if (host_) host_->copy(*this);
    });
    m.addAction("Delete", [this] {
        notifyChanged();
        if (host_) host_->remove(*this);
    });
    m.addAction("Clone", [this] {
        if (host_) host_->clone(*this);
    });
    m.addSeparator();
    QAction* lockedEntry = m.addCheckable("Locked", [this] {
        locked_ = !locked_;
        notifyChanged();
    });
    m.addAction("Unselectable", [this] {
        setUnselectable(true);
        notifyChanged();
    });
    m.addSeparator();
    m.addAction("Center Vertically", [this] {
        if (!host_) return;
        setTop(host_->surfaceSize().height() / 2 - height() / 2);
    });
    m.addAction("Center Horizontally", [this] {
        if (!host_) return;
        setLeft(host_->surfaceSize().width() / 2 - width() / 2);
    });
    lockedEntry->setChecked(locked_);
}

void TGGraphicControl::menuOpening() {
    if (!menu_) buildObjectMenu();
    if (QAction* lockedEntry = menu_->find("Locked")) lockedEntry->setChecked(locked_);
    popupMenuPopup();
}

}  // namespace vm
