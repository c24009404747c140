#include "envelopes/envelope_design_screen.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/whats_this.h"
#include "core/window_placement.h"
#include "design/design_window_parts.h"
#include "design/surface_dialogs.h"
#include "envelopes/envelope_size_dialog.h"

namespace vm {

using namespace design;

namespace {

constexpr int kHelpTopic = 1080;
// What the description edit takes; the design keeps 50 of it.
constexpr int kTypedDescriptionLength = 60;

using enum TLPanelState;

// In tool-bar order; no counter, symbol or memo, and a FIM.
const std::vector<DesignTool> kTools = designTools(
    {psPointing, psLabel, psMultiLineLabel, psRectangle, psEllipse, psRoundRectangle, psLine,
     psImage, psPostNetBarCode, psFIMBarCode, psIMBarCode, psDataLabel, psAddressLabel});

}  // namespace

TEnvelopeDesignScreen::TEnvelopeDesignScreen(const QString& description, int paperNumber,
                                             PreviewRecords* records, QString settingsFile,
                                             QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), haveRecords_(records != nullptr) {
    setObjectName(QStringLiteral("TEnvelopeDesignScreen"));
    setWindowTitle(QStringLiteral("Envelope Design Screen"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(760, 480);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    surface_ = new TEnvelopePanel(scroll_);
    design_ = std::make_unique<EnvelopeDesign>(*surface_, description, paperNumber, records);
    scroll_->setWidget(surface_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildDescriptionBar(description));
    layout->addWidget(scroll_, 1);
    layout->addWidget(buildButtonBar());

    connect(surface_, &TGBasePanel::droppedObject, this, &TEnvelopeDesignScreen::backToPointer);
    new DesignWindowInput(this, {design_.get(), surface_, scroll_, description_, coordinateLeft_,
                                 coordinateTop_, [this](bool in) { zoom(in); }});
}

TEnvelopeDesignScreen::~TEnvelopeDesignScreen() = default;

QWidget* TEnvelopeDesignScreen::buildToolBar() {
    QWidget* bar = newToolBar(this);
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    tools_ = addTools(bar, kTools, [this](TLPanelState state) { pickTool(state); });
    row->addSpacing(8);

    addToggle(bar, QStringLiteral("USPS"), "USPSTemplate",
              QStringLiteral("Show USPS Automation Template"),
              [this](bool on) { surface_->setShowTemplate(on); });
    addToggle(bar, QStringLiteral("\u2B1A"), "ShowPrinterMarginsButton",
              QStringLiteral("Show the printer's unprintable areas (shown as red dotted line)"),
              [this](bool on) { surface_->setShowPrinterMargins(on); });
    addToggle(bar, QStringLiteral("#"), "ShowGrid", QStringLiteral("Show grid"),
              [this](bool on) { surface_->setShowGrid(on); });
    addToggle(bar, QStringLiteral("\u2316"), "SnapToGrid", QStringLiteral("Snap to Grid"),
              [this](bool on) { surface_->setSnapToGrid(on); });
    addToggle(bar, QStringLiteral("[ab]"), "ShowFieldNamesButton",
              QStringLiteral("Toggle display of field names or field values"),
              [this](bool on) { surface_->setDisplayDataValues(!on); });
    row->addSpacing(8);

    addZoomSpinner(bar, [this](bool in) { zoom(in); });
    zoomCaption_ = addLabel(bar, design_->zoomCaption(), "ZoomCaption");
    row->addSpacing(8);
    addRecordButtons(bar, *design_, haveRecords_);
    row->addStretch();
    return bar;
}

QWidget* TEnvelopeDesignScreen::buildDescriptionBar(const QString& description) {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    addLabel(bar, QStringLiteral("Description:"));
    description_ = new QLineEdit(description, bar);
    description_->setObjectName(QStringLiteral("LabelSetupDescription"));
    description_->setMaxLength(kTypedDescriptionLength);
    connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
        design_->setDescription(text);
        showSave();
    });
    row->addWidget(description_, 1);
    return bar;
}

QWidget* TEnvelopeDesignScreen::buildButtonBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    defaultFont_ = addPushButton(bar, DesignSession::defaultFontCaption(design_->defaultFont()),
                                 "DefaultFontbutton");
    connect(defaultFont_, &QPushButton::clicked, this, &TEnvelopeDesignScreen::chooseDefaultFont);
    coordinateLeft_ = addLabel(bar, QStringLiteral("Left: "), "CoordinateLeft");
    coordinateTop_ = addLabel(bar, QStringLiteral("Top: "), "CoordinateTop");
    coordinateLeft_->setMinimumWidth(70);
    coordinateTop_->setMinimumWidth(70);
    row->addStretch();
    connect(addPushButton(bar, QStringLiteral("Change Size"), "ChangeLayoutButton"),
            &QPushButton::clicked, this, &TEnvelopeDesignScreen::changeSize);
    saveButton_ = addPushButton(bar, QStringLiteral("Save"), "SaveButton");
    saveButton_->setVisible(false);
    connect(saveButton_, &QPushButton::clicked, this, &TEnvelopeDesignScreen::save);
    connect(addPushButton(bar, QStringLiteral("Cancel"), "CancelButton"), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(addPushButton(bar, QStringLiteral("Help"), "Helpbutton"), &QPushButton::clicked, this,
            [] { showHelpTopic(kHelpTopic); });
    auto* mouseHelp = makeWhatsThisButton(bar);
    mouseHelp->setObjectName(QStringLiteral("MouseHelpButton"));
    row->addWidget(mouseHelp);
    return bar;
}

void TEnvelopeDesignScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    if (!settingsFile_.isEmpty()) restorePlacement(settingsFile_, this, parentWidget());
    design_->open();
    // From now on every change of the layout is an edit.
    connect(surface_, &TGBasePanel::labelChanged, this, [this] {
        design_->layoutChanged();
        showSave();
    });
    showSave();
}

void TEnvelopeDesignScreen::done(int result) {
    if (!settingsFile_.isEmpty() && activated_) savePlacement(settingsFile_, this);
    QDialog::done(result);
}

void TEnvelopeDesignScreen::showSave() {
    saveButton_->setVisible(design_->saveShown());
}

void TEnvelopeDesignScreen::pickTool(TLPanelState state) {
    surface_->setPanelState(state);
}

void TEnvelopeDesignScreen::backToPointer() {
    surface_->setPanelState(TLPanelState::psPointing);
    tools_->button(static_cast<int>(TLPanelState::psPointing))->setChecked(true);
}

void TEnvelopeDesignScreen::zoom(bool in) {
    in ? design_->zoomIn() : design_->zoomOut();
    zoomCaption_->setText(design_->zoomCaption());
}

void TEnvelopeDesignScreen::changeSize() {
    TChooseEnvelopeLayout chooser(design_->paperNumber(), this);
    if (!SurfaceDialogs::runner()(chooser)) return;
    design_->changeSize(chooser.paperNumber());
    showSave();
}

void TEnvelopeDesignScreen::chooseDefaultFont() {
    if (design_->chooseDefaultFont()) {
        defaultFont_->setText(DesignSession::defaultFontCaption(design_->defaultFont()));
    }
}

void TEnvelopeDesignScreen::save() {
    design_->save(description_->text());
    accept();
}

}  // namespace vm
