#include "labels/label_design.h"

#include <cmath>

#include "core/messages.h"
#include "design/preview_records.h"
#include "design/surface_geometry.h"
#include "labels/label_art.h"
#include "layout/graphic_control.h"
#include "layout/layout_units.h"

namespace vm {

namespace {

TLabelShapeType shapeType(const QString& shape) {
    if (shape.compare(QStringLiteral("SR"), Qt::CaseInsensitive) == 0) {
        return TLabelShapeType::lsRectangle;
    }
    if (shape.compare(QStringLiteral("EL"), Qt::CaseInsensitive) == 0) {
        return TLabelShapeType::lsEllipse;
    }
    return TLabelShapeType::lsRoundRect;
}

int labelPixels(double inches) {
    return static_cast<int>(std::lround(inches * kLayoutPixelsPerInch));
}

// The narrowest label each kind of barcode fits on.
struct BarcodeWidthRule {
    TLPanelState tool;
    const char* className;
    double labelWidth;
    const char* narrowText;
};

constexpr BarcodeWidthRule kBarcodeRules[] = {
    {TLPanelState::psPostNetBarCode, "TGPostNetBarCode", kPostNetLabelWidth,
     "This label is not wide enough for a \npostnet barcode. At least 2.85 inches are needed"},
    {TLPanelState::psIMBarCode, "TGIMBarCode", kIMBarCodeLabelWidth,
     "This label is not wide enough for an \nIntelligent Mail barcode. At least 2.95 inches are "
     "needed"},
};

QString barcodesRemovedWarning(const BarcodeWidthRule& rule, int removed) {
    const QString count = removed == 1 ? QStringLiteral("1 barcode was removed.")
                                       : QStringLiteral("%1 barcodes were removed.").arg(removed);
    return QStringLiteral("Warning: ") + QLatin1String(rule.narrowText) + QStringLiteral("\n\n") +
           count;
}

}  // namespace

LabelDesign::LabelDesign(TGLabelPanel& surface, LabelSetup setup, bool newSetup,
                         QString settingsFile, PreviewRecords* records)
    // 50 % to 150 %.
    : DesignSession(surface, records, 1.5f, 0.5f),
      surface_(surface),
      setup_(std::move(setup)),
      newSetup_(newSetup),
      settingsFile_(std::move(settingsFile)) {
    surface_.setDrawOutline(true);
    setDefaultFont(settingsFile_.isEmpty() ? FontPreference{}
                                           : Settings(settingsFile_).labelFont());
}

void LabelDesign::defaultFontChosen(const FontPreference& font) {
    if (!settingsFile_.isEmpty()) Settings(settingsFile_).writeLabelFont(font);
}

void LabelDesign::open() {
    Busy busy(*this);
    setLabelSizeFromInches(setup_.shape, setup_.labelWidth, setup_.labelHeight);
    loadArt();
    showArt(artAvailable());
    markUnedited();
    if (!newSetup_) return;
    const QSize size = surface_.size();
    surface_.setPanelState(TLPanelState::psAddressLabel);
    surface_.dropObject(
        design::rectBetween(QPoint(5, 5), QPoint(size.width() - 10, size.height() - 10)));
    surface_.setPanelState(TLPanelState::psPointing);
    surface_.selectAll();
}

QString LabelDesign::newLabelMessage() {
    return QStringLiteral(
        "A new label has been created using the Avery 5160\nformat. To change to another label "
        "format, click on\nthe Change Layout button.\n\nA Database Mailing Address object has "
        "already been \nadded to the label.\n\nFor additional assistance, click the Help button");
}

bool LabelDesign::setLabelSizeFromInches(const QString& shape, double widthInches,
                                         double heightInches) {
    const QSize size(labelPixels(widthInches), labelPixels(heightInches));
    // Sizes are set at true size; the zoom then scales them.
    const bool change = shape != appliedShape_;
    surface_.setShape(shapeType(shape));
    appliedShape_ = shape;
    if (!(setTrueSize(size) || change)) return false;
    layoutChanged();
    return true;
}

bool LabelDesign::chooseTool(TLPanelState state) {
    for (const BarcodeWidthRule& rule : kBarcodeRules) {
        if (state != rule.tool || setup_.labelWidth >= rule.labelWidth) continue;
        inform(QLatin1String(rule.narrowText));
        surface_.setPanelState(TLPanelState::psPointing);
        return false;
    }
    surface_.setPanelState(state);
    return true;
}

void LabelDesign::loadArt() {
    const QString art = setup_.art.trimmed();
    art_ = art.isEmpty() || setup_.userDefined() ? QImage() : stockArtSource()(stockArtName(art));
}

void LabelDesign::showArt(bool on) {
    artShown_ = on && artAvailable();
    drawArt();
}

void LabelDesign::drawArt() {
    if (!artShown_) return surface_.setPicture({});
    // Drawn at true size; the surface stretches it to the zoom.
    const double zoom = surface_.zoom();
    const QSize size(static_cast<int>(surface_.width() / zoom),
                     static_cast<int>(surface_.height() / zoom));
    surface_.setPicture(faintStockPicture(art_, size));
}

QString LabelDesign::layoutCaption() const {
    return setup_.userDefined() ? QStringLiteral("User Defined Label Layout")
                                : setup_.templateDescription;
}

QString LabelDesign::changeStock(const LabelSetup& chosen) {
    LabelSetup next = chosen;
    next.description = setup_.description;
    next.layoutFile = setup_.layoutFile;
    setup_ = std::move(next);
    setLabelSizeFromInches(setup_.shape, setup_.labelWidth, setup_.labelHeight);
    loadArt();
    showArt(artAvailable());
    surface_.clampObjects();
    markEdited();
    // One warning counts every barcode removed and names the widest rule broken.
    int removed = 0;
    const BarcodeWidthRule* widest = nullptr;
    for (const BarcodeWidthRule& rule : kBarcodeRules) {
        if (setup_.labelWidth >= rule.labelWidth) continue;
        for (TGGraphicControl* object : surface_.objects()) {
            if (object->className() != QLatin1String(rule.className)) continue;
            surface_.removeObject(object);
            ++removed;
            if (!widest || rule.labelWidth > widest->labelWidth) widest = &rule;
        }
    }
    return widest ? barcodesRemovedWarning(*widest, removed) : QString();
}

void LabelDesign::save(const QString& typedDescription) {
    surface_.removeStrayObjects();
    setup_.description = storedDescription(typedDescription);
}

}  // namespace vm
