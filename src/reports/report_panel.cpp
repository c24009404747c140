/*
 * TReportPanel is one band of the report designer, a TGDataPanel restricted to the report
 * registry. Its panel state picks the tool: pointing selects, and any other state places an object
 * when a rectangle is dragged, after bandRefusal has allowed that tool on this band. Tools shared
 * with label surfaces go to the base placer, and report-only tools build their objects here. The
 * band also loads objects from a file, clamps or removes objects lying beyond its edges, and
 * clears record data from each object.
 */
#include "reports/report_panel.h"

#include <QApplication>
#include <QMouseEvent>

#include "core/messages.h"
#include "layout/graphic_control.h"
#include "layout/line_shape.h"
#include "layout/shapes.h"
#include "layout/single_labels.h"
#include "reports/report_layout.h"

namespace vm {

namespace {

// Beyond the band's edges by more than this, an object is lost on Save.
constexpr int kStrayDistance = 10;

// Gives each kind of band a fixed object name; any other value gets an empty name.
QString panelName(TRPanelKind kind) {
    switch (kind) {
        case TRPanelKind::rpkHeader:
            return QStringLiteral("HeaderBand");
        case TRPanelKind::rpkDetail:
            return QStringLiteral("DetailBand");
        case TRPanelKind::rpkMemo:
            return QStringLiteral("MemoBand");
        case TRPanelKind::rpkFooter:
            return QStringLiteral("FooterBand");
    }
    return {};
}

// The label-surface tool that places the same object, for the kinds the
// two kinds of surface share.
std::optional<TLPanelState> sharedTool(TRPanelState state) {
    switch (state) {
        case TRPanelState::psLabel:
            return TLPanelState::psLabel;
        case TRPanelState::psDataLabel:
            return TLPanelState::psDataLabel;
        case TRPanelState::psMultiLineDataLabel:
            return TLPanelState::psMultiLineDataLabel;
        case TRPanelState::psImage:
            return TLPanelState::psImage;
        case TRPanelState::psSymbolLabel:
            return TLPanelState::psSymbolLabel;
        default:
            return std::nullopt;
    }
}

std::unique_ptr<Trpshapes> shapeOf(TShapeType type) {
    // Each shape tool differs only in the shape type set on a new Trpshapes.
    auto shape = std::make_unique<Trpshapes>();
    shape->setShape(type);
    return shape;
}

}  // namespace

TReportPanel::TReportPanel(TRPanelKind kind, QWidget* parent)
    : TGDataPanel(reportObjectRegistry(), parent), kind_(kind) {
    setObjectName(panelName(kind));
    setDrawOutline(true);
    setShape(TLabelShapeType::lsRectangle);
}

void TReportPanel::setPanelState(TRPanelState state) {
    state_ = state;
    setPointing(state == TRPanelState::psPointing);
}

void TReportPanel::beep() {
    ++beeps_;
    QApplication::beep();
}

void TReportPanel::mousePressEvent(QMouseEvent* event) {
    // A left press while a tool is chosen on a band that refuses drawing only beeps and counts;
    // pointing presses, other buttons and bands that accept drawing go to the base surface.
    if (!pointing() && !acceptsDrawing_ && event->button() == Qt::LeftButton) {
        beep();
    } else {
        TGDataPanel::mousePressEvent(event);
    }
    // Sent after every press, beeped at or handled, so listeners learn which band was pressed.
    emit controlMouseDown(this);
}

void TReportPanel::placeObject(const QRect& dragged) {
    // Pointing selects rather than places, so nothing is created.
    if (state_ == TRPanelState::psPointing) return;
    // The refusal is checked before any object is built, so a refused tool leaves the band
    // unchanged and the user sees the reason.
    if (const std::optional<QString> refusal = bandRefusal(state_, kind_)) {
        beep();
        inform(*refusal);
        return;
    }
    // Shared tools receive the dragged rectangle as it was; only the report-only tools below use
    // placementRect.
    if (const std::optional<TLPanelState> tool = sharedTool(state_)) {
        return placeToolObject(*tool, dragged);
    }
    const QRect rect = design::placementRect(dragged);
    switch (state_) {
        case TRPanelState::psLine: {
            auto line = std::make_unique<TGLineShape>();
            line->setLineStyle(TLineStyle::stHorizontal);
            addObject(std::move(line), rect);
            return;
        }
        case TRPanelState::psDateTime: {
            auto date = std::make_unique<TGDateTimeLabel>();
            date->setFont(surfaceFont());
            // addObject returns the control it placed; the cast back to a label lets it resize to
            // fit its text in the band's font.
            static_cast<TGBaseLabel*>(addObject(std::move(date), rect))->fitToText();
            return;
        }
        case TRPanelState::psPageNumber: {
            auto page = std::make_unique<TGPageNumberLabel>();
            page->setFont(surfaceFont());
            static_cast<TGBaseLabel*>(addObject(std::move(page), rect))->fitToText();
            return;
        }
        case TRPanelState::psRectangle:
            addObject(shapeOf(TShapeType::stRectangle), rect);
            return;
        case TRPanelState::psEllipse:
            addObject(shapeOf(TShapeType::stEllipse), rect);
            return;
        case TRPanelState::psRoundRectangle:
            addObject(shapeOf(TShapeType::stRoundRect), rect);
            return;
        // Any other state places nothing.
        default:
            return;
    }
}

void TReportPanel::takeObjects(TGLabelObjectFiler::Objects objects) {
    clearAll();
    for (auto& object : objects) {
        // Read before the move below, since object is empty once handed to addObject.
        const QRect bounds = object->bounds();
        // Quietly: the file's bounds stand, however small.
        object->setLoading(true);
        TGGraphicControl* added = addObject(std::move(object), bounds);
        // The file's bounds are set again after adding, so whatever rectangle addObject applied is
        // replaced by the stored one.
        added->setBounds(bounds);
        added->setLoading(false);
    }
    // Data is refreshed once after all objects are on the band rather than per object.
    refreshData();
}

void TReportPanel::pullObjectsIn() {
    selection().clear();
    for (TGGraphicControl* object : objects()) {
        // Only an object whose corner lies past the edge moves: on a band 100 high, top 120
        // becomes 100, while an object at top 90 that hangs over stays put.
        if (object->top() > height()) object->setTop(height());
        if (object->left() > width()) object->setLeft(width());
    }
    update();
}

void TReportPanel::removeObjectsOffBand() {
    selection().clear();
    for (TGGraphicControl* object : objects()) {
        // With a band 100 high, an object at top 111 is deleted and one at top 110 is kept.
        if (object->top() > height() + kStrayDistance || object->left() > width() + kStrayDistance)
            removeObject(object);
    }
    update();
}

void TReportPanel::clearDataAll() {
    for (TGGraphicControl* object : objects()) object->clearData();
    update();
}

}  // namespace vm
