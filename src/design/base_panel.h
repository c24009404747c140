#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

#include "design/selection.h"
#include "design/surface_clipboard.h"
#include "design/surface_geometry.h"
#include "layout/layout_host.h"
#include "layout/object_filer.h"

namespace vm {

class ObjectMenu;
class ObjectRegistry;
class PrintJob;
class TGGraphicControl;

// The outline a surface draws and clips its pictures to.
enum class TLabelShapeType { lsRectangle, lsRoundRect, lsEllipse };
enum class TGridSize { gs4x4, gs8x8 };

// The design surface: the white panel a label, an envelope or a report band
// is drawn on, at true size times the zoom. It owns its layout objects (model
// objects it paints, not widgets), and lets the user place them with a tool,
// select them by click, Shift-click or a rubber band, move and size them
// with the mouse (the resize zones of the selection frame) or the arrow
// keys, on a grid if wanted. The arithmetic lives in surface_geometry.h and
// selection.h; this class only feeds it the mouse and keys and paints.
class TGBasePanel : public QWidget, public LayoutHost {
    Q_OBJECT
public:
    // `registry` holds the classes the surface reads from a clipboard or a
    // layout file (every layout class unless a kind of surface says less).
    explicit TGBasePanel(QWidget* parent = nullptr);
    TGBasePanel(const ObjectRegistry& registry, QWidget* parent);
    ~TGBasePanel() override;

    // -- Properties -----------------------------------------------------------
    bool pointing() const { return pointing_; }
    void setPointing(bool on);
    bool drawOutline() const { return drawOutline_; }
    void setDrawOutline(bool on);
    TLabelShapeType shape() const { return shape_; }
    void setShape(TLabelShapeType shape);
    TGridSize gridSize() const { return gridSize_; }
    void setGridSize(TGridSize size);
    bool showGrid() const { return showGrid_; }
    void setShowGrid(bool on);
    bool snapToGrid() const { return snapToGrid_; }
    void setSnapToGrid(bool on);
    double zoom() const { return zoom_; }
    // Scales the surface and every object; a factor of 0 counts as 1.
    void setZoom(double zoom);
    // Drawn stretched over the surface inside the outline, under the grid
    // and the objects (a label stock's art); a null image for none.
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);

    // -- Objects ----------------------------------------------------------------
    // In drawing order, the last on top.
    std::vector<TGGraphicControl*> objects() const;
    // Takes the object onto the surface within `rect` (at least 10 by 15),
    // under a name no other object has.
    TGGraphicControl* addObject(std::unique_ptr<TGGraphicControl> object, const QRect& rect);
    // Frees the object (it leaves the selection first).
    void removeObject(TGGraphicControl* object);
    void clearAll();
    // The topmost object under a point, if any.
    TGGraphicControl* objectAt(QPoint point) const;
    // Places an object of the current kind in the rectangle, as dragging it
    // in placing mode would (droppedObject follows).
    void dropObject(const QRect& rect);
    const design::Selection& selection() const { return selection_; }
    design::Selection& selection() { return selection_; }

    // -- Commands (the surface menu, the keys, the objects' own menus) ----------
    void bringSelectionToFront();
    // Sends the selected objects to the bottom and clears the selection.
    void sendSelectionToBack();
    FilerOutcome copySelection();
    // Removes the objects only once they are on the clipboard.
    FilerOutcome cutSelection();
    // The clipboard's objects, added and selected; a second paste within a
    // second of the last does nothing.
    FilerOutcome paste();
    bool canPaste() const;
    void deleteSelection();
    void alignSelection(design::Alignment alignment);
    void centreSelection(Qt::Orientation direction);
    void lockAll(bool locked);
    void markAllSelectable(bool selectable);
    void selectAll();
    // The menu of the empty surface (or of several selected objects), its
    // entries enabled as things stand.
    std::unique_ptr<ObjectMenu> surfaceMenu();

    // The pop-up menu open now (the surface's or an object's), if any.
    QMenu* openMenu() const { return openMenu_; }

    // -- The layout as a whole ------------------------------------------------------
    // After the surface shrank: objects beyond its edges are pulled back in.
    void clampObjects();
    // Drops objects left off the surface or empty (before saving).
    void removeStrayObjects();
    // Saves at zoom 1.0 (and returns to the zoom after), stray objects dropped.
    FilerOutcome saveToFile(const QString& path);
    // The same for a layout being stored: the objects first drop the values
    // of the record shown, so the file keeps the layout alone.
    FilerOutcome saveLayoutToFile(const QString& path);
    // Replaces the objects with the file's; a file that cannot be read leaves
    // the surface as it was. The data is refreshed and the zoom applied.
    FilerOutcome loadFromFile(const QString& path);
    // Prints every object, the layout's origin at (x, y) inches on the page.
    void printAll(PrintJob& job, double x, double y);
    // Data objects take the current record's values (nothing on a surface
    // without data).
    void refreshData() override;

    // -- LayoutHost ---------------------------------------------------------------
    QSize surfaceSize() const override { return size(); }
    bool printing() const override { return printing_; }
    void setPrinting(bool on) { printing_ = on; }
    bool isSelected(const TGGraphicControl& object) const override;
    int selectionCount() const override { return static_cast<int>(selection_.count()); }
    void deselect(TGGraphicControl& object) override;
    void layoutChanged(TGGraphicControl&) override { emit labelChanged(); }
    void repaint(TGGraphicControl&) override { update(); }
    using QWidget::repaint;
    // An object's own menu works on the selection when the object is in it,
    // else on that object alone.
    void bringToFront(TGGraphicControl& object) override;
    void sendToBack(TGGraphicControl& object) override;
    void cut(TGGraphicControl& object) override;
    void copy(TGGraphicControl& object) override;
    void remove(TGGraphicControl& object) override;
    void clone(TGGraphicControl& object) override;
    LayoutDialogs& dialogs() override;

    // The font new text objects take, and that the surface menu's Font
    // entry starts from.
    const LayoutFont& surfaceFont() const { return surfaceFont_; }
    void setSurfaceFont(const LayoutFont& font) { surfaceFont_ = font; }
    // The font dialog; on Ok every selected object takes the font chosen.
    void chooseFontForSelection();

signals:
    // Every change of the layout.
    void labelChanged();
    // A rectangle was dragged in placing mode and an object placed in it.
    void droppedObject(const QRect& rect);
    void objectDoubleClicked(vm::TGGraphicControl* object);

protected:
    // Creates an object of the current kind in the rectangle (the kind's
    // surface decides which).
    virtual void placeObject(const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    // Guides a kind of surface draws over the grid and under the objects.
    virtual void paintGuides(QPainter&) {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Drag {
        QPoint start;
        QRect frame;  // the selection frame when it began
        design::ResizeZone zone = design::ResizeZone::Move;
        QRect to;  // where the frame would go now
    };
    design::Grid grid() const;
    // Moves and sizes the selected objects as the frame went from one
    // rectangle to the other.
    void applyFrame(const QRect& from, const QRect& to);
    bool nameInUse(const QString& name) const;
    // Runs `command` on the selection, or on `object` alone when it is not
    // selected.
    void onSelectionOr(TGGraphicControl& object, const std::function<void()>& command);
    void restack(bool toFront);
    // The selected objects' bounds as the editing arithmetic takes them, and
    // those bounds written back.
    std::vector<design::Placed> selectedPlaces() const;
    void applyPlaced(const std::vector<design::Placed>& placed);
    void keepSizeAtZoom(TGGraphicControl& object) const;
    // Opens the object's menu, or the surface's (`object` null), at `at`.
    void popUpMenu(TGGraphicControl* object, QPoint at);
    // The pointer for the place under the mouse: a resize or move pointer
    // over the selection frame, the arrow elsewhere.
    void showPointerFor(QPoint at);

    std::vector<std::unique_ptr<TGGraphicControl>> objects_;
    LayoutFont surfaceFont_;
    design::Selection selection_;
    TGLabelObjectFiler filer_;
    design::SurfaceClipboard clipboard_;
    QElapsedTimer clock_;  // for telling a key bounce from a second paste
    bool pointing_ = true;
    bool printing_ = false;
    bool drawOutline_ = false;
    TLabelShapeType shape_ = TLabelShapeType::lsRoundRect;
    TGridSize gridSize_ = TGridSize::gs4x4;
    bool showGrid_ = false;
    bool snapToGrid_ = false;
    double zoom_ = 1.0;
    QImage picture_;
    std::optional<Drag> drag_;
    std::optional<QRect> band_;  // from the band's start to the mouse
    QPoint bandStart_;
    std::optional<QRect> keyed_;  // the arrow keys' outline of the selection
    QElapsedTimer pressed_;
    QMenu* openMenu_ = nullptr;
    std::unique_ptr<LayoutDialogs> dialogs_;
    std::unique_ptr<ObjectMenu> surfaceMenu_;  // the entries of an open surface menu
};

}  // namespace vm
