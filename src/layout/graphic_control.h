#pragma once

#include <QObject>
#include <QRect>
#include <memory>

#include "layout_host.h"
#include "layout_values.h"
#include "object_menu.h"
#include "property_table.h"
#include "record_source.h"

class QPainter;

namespace vm {

class PrintJob;

// The common base of every layout object: a windowless box in layout pixels
// at the current zoom, with its stored properties, its pop-up menu, and the
// operations the surfaces and the print loops call. The object's name is its
// QObject objectName.
class TGGraphicControl : public QObject {
    Q_OBJECT
public:
    explicit TGGraphicControl(QObject* owner = nullptr);
    ~TGGraphicControl() override;

    // The class name a layout stores (TGPLabel, ...).
    virtual QString className() const = 0;
    // Every stored property, base class first, in declaration order.
    virtual const PropertyList& properties() const;

    // -- Stored properties of every object --------------------------------
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int left() const { return bounds_.x(); }
    int top() const { return bounds_.y(); }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    void setLeft(int v) { setBounds(v, top(), width(), height()); }
    void setTop(int v) { setBounds(left(), v, width(), height()); }
    void setWidth(int v) { setBounds(left(), top(), v, height()); }
    void setHeight(int v) { setBounds(left(), top(), width(), v); }
    int cursor() const { return cursor_; }
    void setCursor(int cursor) { cursor_ = cursor; }
    QString hint() const { return hint_; }
    void setHint(const QString& hint) { hint_ = hint; }
    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool unselectable() const { return unselectable_; }
    void setUnselectable(bool on);

    QRect bounds() const { return bounds_; }
    void setBounds(int left, int top, int width, int height);
    void setBounds(const QRect& r) { setBounds(r.x(), r.y(), r.width(), r.height()); }

    // -- Zoom -----------------------------------------------------------------
    double scale() const { return scale_; }
    // Scales the bounds to the new zoom factor (halves round to even).
    void setScale(double scale);

    // -- Surface ---------------------------------------------------------------
    void setHost(LayoutHost* host) { host_ = host; }
    LayoutHost* host() const { return host_; }
    // While a layout is read, bounds changes run no side effects.
    void setLoading(bool on) { loading_ = on; }
    bool loading() const { return loading_; }

    // -- The eight operations --------------------------------------------------
    virtual void checkBoundsChanged();
    virtual void popupMenuPopup() {}
    virtual void setObjectFont(const LayoutFont&) {}
    virtual void updateData() {}
    virtual void clearData() {}
    virtual void nextRecord() {}
    virtual void resetCounter() {}
    // Draws the object with the layout's origin at (x, y) inches on the page.
    virtual void printObject(PrintJob& job, double x, double y);

    // Draws the object in its own coordinates (0, 0 at its top-left corner)
    // at the current zoom; the caller translates the painter.
    virtual void paint(QPainter& painter) = 0;
    // Paints the object at its place on a surface painter.
    void paintAt(QPainter& painter);

    // -- Object menu -------------------------------------------------------------
    void buildObjectMenu();
    ObjectMenu* objectMenu() const { return menu_.get(); }
    // Called as the menu opens: the ticks follow the properties.
    void menuOpening();

    // The change notification, unless printing.
    void notifyChanged();

protected:
    // Kinds add their entries after the common ones.
    virtual void addMenuEntries(ObjectMenu&) {}
    // Runs after every bounds change, before the common handling.
    virtual void boundsChanging() {}
    bool printing() const { return host_ && host_->printing(); }
    bool displayDataValues() const { return !host_ || host_->displayDataValues(); }
    const RecordSource* records() const { return host_ ? host_->records() : nullptr; }
    LayoutDialogs& dialogs();
    // Lets the user pick one of the record's fields of `kind` (starting on
    // the one labelled `label`) and takes its name and label; true when the
    // choice was made, and the change is announced and the data refreshed.
    bool pickRecordField(RecordFieldKind kind, QString& name, QString& label);
    // The pen's colour entry (captioned `colourCaption`) and its Line
    // Thickness submenu, both changing `pen` (defined with the shapes).
    void addPenEntries(ObjectMenu& menu, const char* colourCaption, LayoutPen& pen);
    void repaint();
    // Selection marks of a selected object.
    void paintSelection(QPainter& painter);
    // The object's rectangle on paper, inches, from its unzoomed bounds.
    QRectF paperRect(double x, double y) const;
    // The bounds at zoom 1.0.
    QRect unzoomedBounds() const;
    // A size the object gives itself while drawing: no notification.
    void resizeQuietly(int width, int height);

private:
    void addCommonEntries(ObjectMenu& menu);

    int tag_ = 0;
    QRect bounds_;
    QRect lastBounds_;
    int cursor_ = 0;
    QString hint_;
    bool locked_ = false;
    bool unselectable_ = false;
    double scale_ = 1.0;
    LayoutHost* host_ = nullptr;
    bool loading_ = false;
    std::unique_ptr<ObjectMenu> menu_;
};

}  // namespace vm
