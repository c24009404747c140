#include "labels/label_design.h"

#include <cmath>

#include "core/messages.h"
#include "design/surface_geometry.h"
#include "labels/label_art.h"
#include "labels/label_records.h"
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

QString inchesText(const char* caption, int pixels) {
    return QLatin1String(caption) + QString::number(layoutPixelsToInches(pixels), 'f', 2);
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

class LabelDesign::Busy {
public:
    explicit Busy(LabelDesign& design) : design_(design) { ++design_.busy_; }
    ~Busy() { --design_.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    LabelDesign& design_;
};

LabelDesign::LabelDesign(TGLabelPanel& surface, LabelSetup setup, bool newSetup,
                         QString settingsFile, LabelRecords* records)
    : surface_(surface),
      setup_(std::move(setup)),
      newSetup_(newSetup),
      settingsFile_(std::move(settingsFile)),
      records_(records) {
    surface_.setDrawOutline(true);
    surface_.setRecords(records_ ? records_->record() : nullptr);
    const FontPreference preference =
        settingsFile_.isEmpty() ? FontPreference{} : Settings(settingsFile_).labelFont();
    LayoutFont font = surface_.surfaceFont();
    font.name = preference.name;
    font.setPointSize(preference.size);
    font.bold = preference.bold;
    font.italic = preference.italic;
    surface_.setSurfaceFont(font);
}

void LabelDesign::layoutChanged() {
    if (!busy()) saveShown_ = true;
}

void LabelDesign::descriptionEdited() {
    saveShown_ = true;
}

void LabelDesign::open() {
    Busy busy(*this);
    setLabelSizeFromInches(setup_.shape, setup_.labelWidth, setup_.labelHeight);
    loadArt();
    showArt(artAvailable());
    saveShown_ = false;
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
    const double zoom = surface_.zoom();
    if (zoom != 1.0) surface_.setZoom(1.0);
    const bool change = surface_.size() != size || shape != appliedShape_;
    if (change) {
        surface_.setShape(shapeType(shape));
        surface_.resize(size);
        layoutChanged();
    }
    appliedShape_ = shape;
    trueSize_ = size;
    if (zoom != 1.0) surface_.setZoom(zoom);
    return change;
}

void LabelDesign::zoomIn() {
    surface_.selection().clear();
    Busy busy(*this);
    // Single precision: five steps from 1.0 end just above 1.5 and stop.
    if (zoom_ <= 1.5f) zoom_ += 0.1f;
    applyZoom();
}

void LabelDesign::zoomOut() {
    surface_.selection().clear();
    Busy busy(*this);
    // Five steps from 1.0 end just below 0.5 and stop.
    if (zoom_ >= 0.5f) zoom_ -= 0.1f;
    applyZoom();
}

void LabelDesign::applyZoom() {
    surface_.setZoom(zoom_);
    // Step by step the surface's rounding drifts (96 px high at 100 % came
    // back 137 at 150 % after going down to 50 %); the label keeps its size.
    if (!appliedShape_.isNull()) {
        surface_.resize(static_cast<int>(std::lround(trueSize_.width() * double(zoom_))),
                        static_cast<int>(std::lround(trueSize_.height() * double(zoom_))));
    }
    surface_.update();
}

QString LabelDesign::zoomCaption() const {
    return QString::number(std::lround(zoom_ * 100.0f)) + QLatin1Char('%');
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
    saveShown_ = true;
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

std::pair<QString, QString> LabelDesign::positionTexts(QPoint mouse) const {
    const design::Selection& selection = surface_.selection();
    const QPoint at = selection.empty() ? mouse : selection.frame().topLeft();
    return {inchesText("Left: ", at.x()), inchesText("Top: ", at.y())};
}

void LabelDesign::moveRecord(RecordMove move) {
    if (!records_) return;
    switch (move) {
        case RecordMove::First:
            records_->first();
            break;
        case RecordMove::Prior:
            records_->prior();
            break;
        case RecordMove::Next:
            records_->next();
            break;
        case RecordMove::Last:
            records_->last();
            break;
    }
    if (surface_.records() != records_->record()) surface_.setRecords(records_->record());
    for (TGGraphicControl* object : surface_.objects()) {
        move == RecordMove::First ? object->resetCounter() : object->nextRecord();
    }
    surface_.refreshData();
}

QString LabelDesign::defaultFontCaption(const FontPreference& font) {
    QString caption = QStringLiteral("Default Font: ") + font.name + QStringLiteral(", ") +
                      QString::number(font.size) + QStringLiteral(" pt ");
    if (font.bold) caption += QStringLiteral(", bold");
    if (font.italic) caption += QStringLiteral(", italic");
    return caption;
}

FontPreference LabelDesign::defaultFont() const {
    const LayoutFont& font = surface_.surfaceFont();
    return {font.name, font.pointSize(), font.bold, font.italic};
}

bool LabelDesign::chooseDefaultFont() {
    const std::optional<LayoutFont> chosen = surface_.dialogs().chooseFont(surface_.surfaceFont());
    if (!chosen) return false;
    surface_.setSurfaceFont(*chosen);
    if (!settingsFile_.isEmpty()) Settings(settingsFile_).writeLabelFont(defaultFont());
    return true;
}

void LabelDesign::save(const QString& typedDescription) {
    surface_.removeStrayObjects();
    setup_.description = storedDescription(typedDescription);
}

}  // namespace vm
