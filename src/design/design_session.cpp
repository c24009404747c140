#include "design/design_session.h"

#include <cmath>

#include "design/label_panel.h"
#include "design/preview_records.h"
#include "layout/graphic_control.h"
#include "layout/layout_units.h"

namespace vm {

namespace {

QString inchesText(const char* caption, int pixels) {
    return QLatin1String(caption) + QString::number(layoutPixelsToInches(pixels), 'f', 2);
}

}  // namespace

DesignSession::DesignSession(TGDataPanel& surface, PreviewRecords* records, float zoomInLimit,
                             float zoomOutLimit)
    : surface_(surface), records_(records), zoomInLimit_(zoomInLimit), zoomOutLimit_(zoomOutLimit) {
    surface_.setRecords(records_ ? records_->record() : nullptr);
}

void DesignSession::layoutChanged() {
    if (!busy()) saveShown_ = true;
}

void DesignSession::descriptionEdited() {
    saveShown_ = true;
}

bool DesignSession::setTrueSize(QSize size) {
    const double zoom = surface_.zoom();
    if (zoom != 1.0) surface_.setZoom(1.0);
    const bool change = surface_.size() != size;
    if (change) surface_.resize(size);
    trueSize_ = size;
    if (zoom != 1.0) applyZoom();
    surface_.update();
    return change;
}

void DesignSession::zoomIn() {
    surface_.selection().clear();
    Busy busy(*this);
    // Single precision: the step that reaches the limit lands just above it
    // and is the last.
    if (zoom_ <= zoomInLimit_) zoom_ += 0.1f;
    applyZoom();
}

void DesignSession::zoomOut() {
    surface_.selection().clear();
    Busy busy(*this);
    if (zoom_ >= zoomOutLimit_) zoom_ -= 0.1f;
    applyZoom();
}

void DesignSession::applyZoom() {
    surface_.setZoom(zoom_);
    // Step by step the surface's rounding drifts (96 px high at 100 % came
    // back 137 at 150 % after going down to 50 %); the layout keeps its size.
    if (trueSize_.isValid()) {
        surface_.resize(static_cast<int>(std::lround(trueSize_.width() * double(zoom_))),
                        static_cast<int>(std::lround(trueSize_.height() * double(zoom_))));
    }
    surface_.update();
}

QString DesignSession::zoomCaption() const {
    return QString::number(std::lround(zoom_ * 100.0f)) + QLatin1Char('%');
}

std::pair<QString, QString> DesignSession::positionTexts(QPoint mouse) const {
    const design::Selection& selection = surface_.selection();
    const QPoint at = selection.empty() ? mouse : selection.frame().topLeft();
    return {inchesText("Left: ", at.x()), inchesText("Top: ", at.y())};
}

void DesignSession::moveRecord(RecordMove move) {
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

QString DesignSession::defaultFontCaption(const FontPreference& font) {
    QString caption = QStringLiteral("Default Font: ") + font.name + QStringLiteral(", ") +
                      QString::number(font.size) + QStringLiteral(" pt ");
    if (font.bold) caption += QStringLiteral(", bold");
    if (font.italic) caption += QStringLiteral(", italic");
    return caption;
}

FontPreference DesignSession::defaultFont() const {
    const LayoutFont& font = surface_.surfaceFont();
    return {font.name, font.pointSize(), font.bold, font.italic};
}

void DesignSession::setDefaultFont(const FontPreference& preference) {
    LayoutFont font = surface_.surfaceFont();
    font.name = preference.name;
    font.setPointSize(preference.size);
    font.bold = preference.bold;
    font.italic = preference.italic;
    surface_.setSurfaceFont(font);
}

bool DesignSession::chooseDefaultFont() {
    const std::optional<LayoutFont> chosen = surface_.dialogs().chooseFont(surface_.surfaceFont());
    if (!chosen) return false;
    surface_.setSurfaceFont(*chosen);
    defaultFontChosen(defaultFont());
    return true;
}

}  // namespace vm
