#include "labels/label_design_screen.h"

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
#include "core/messages.h"
#include "core/window_placement.h"
#include "design/design_window_parts.h"

namespace vm {

using namespace design;

namespace {

using enum TLPanelState;

// In tool-bar order.
const std::vector<DesignTool> kTools =
    designTools({psPointing, psLabel, psMultiLineLabel, psCounterLabel, psSymbolLabel, psRectangle,
                 psEllipse, psRoundRectangle, psLine, psImage, psPostNetBarCode, psIMBarCode,
                 psDataLabel, psMultiLineDataLabel, psAddressLabel});

}  // namespace

TLabelDesignScreen::TLabelDesignScreen(LabelSetup setup, bool newSetup, QString settingsFile,
                                       PreviewRecords* records, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TLabelDesignScreen"));
    setWindowTitle(QStringLiteral("Label Design Screen"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(640, 440);

    haveRecords_ = records != nullptr;
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    surface_ = new TGLabelPanel(scroll_);
    design_ = std::make_unique<LabelDesign>(*surface_, std::move(setup), newSetup, settingsFile_,
                                            records);
    scroll_->setWidget(surface_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildDescriptionBar());
    layout->addWidget(scroll_, 1);
    layout->addWidget(buildButtonBar());

    connect(surface_, &TGBasePanel::labelChanged, this, &TLabelDesignScreen::layoutChanged);
    connect(surface_, &TGBasePanel::droppedObject, this, &TLabelDesignScreen::backToPointer);
    setChangeLayout({});

    // The window looks at every key first, and at the mouse
    // over the surface for the position display.
    new DesignWindowInput(this, {design_.get(), surface_, scroll_, description_, coordinateLeft_,
                                 coordinateTop_, [this](bool in) { zoom(in); }});
}

TLabelDesignScreen::~TLabelDesignScreen() = default;

QWidget* TLabelDesignScreen::buildToolBar() {
    QWidget* bar = newToolBar(this);
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    tools_ = addTools(bar, kTools, [this](TLPanelState state) { pickTool(state); });
    row->addSpacing(8);

    addToggle(bar, QStringLiteral("#"), "ShowGrid", QStringLiteral("Show grid"),
              [this](bool on) { surface_->setShowGrid(on); });
    addToggle(bar, QStringLiteral("\u2316"), "SnapToGrid", QStringLiteral("Snap to Grid"),
              [this](bool on) { surface_->setSnapToGrid(on); });
    showArt_ = addToggle(bar, QStringLiteral("\u25A8"), "ShowArt", QStringLiteral("Show art"),
                         [this](bool on) { design_->showArt(on); });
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

QWidget* TLabelDesignScreen::buildDescriptionBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    addLabel(bar, QStringLiteral("Description:"));
    description_ = new QLineEdit(design_->setup().description, bar);
    description_->setObjectName(QStringLiteral("LabelSetupDescription"));
    description_->setMaxLength(kTypedDescriptionLength);
    connect(description_, &QLineEdit::textEdited, this, [this] {
        design_->descriptionEdited();
        saveButton_->setVisible(design_->saveShown());
    });
    row->addWidget(description_, 1);
    addLabel(bar, QStringLiteral("Layout:"));
    templateType_ = addLabel(bar, design_->layoutCaption(), "TemplateType");
    row->setStretchFactor(templateType_, 1);
    return bar;
}

QWidget* TLabelDesignScreen::buildButtonBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    defaultFont_ = addPushButton(bar, LabelDesign::defaultFontCaption(design_->defaultFont()),
                                 "DefaultFontbutton");
    connect(defaultFont_, &QPushButton::clicked, this, &TLabelDesignScreen::chooseDefaultFont);
    coordinateLeft_ = addLabel(bar, QStringLiteral("Left: "), "CoordinateLeft");
    coordinateTop_ = addLabel(bar, QStringLiteral("Top: "), "CoordinateTop");
    coordinateLeft_->setMinimumWidth(70);
    coordinateTop_->setMinimumWidth(70);
    row->addStretch();
    changeLayoutButton_ = addPushButton(bar, QStringLiteral("Change Layout"), "ChangeLayoutButton");
    connect(changeLayoutButton_, &QPushButton::clicked, this, &TLabelDesignScreen::changeLayout);
    saveButton_ = addPushButton(bar, QStringLiteral("Save"), "SaveButton");
    saveButton_->setVisible(false);
    connect(saveButton_, &QPushButton::clicked, this, &TLabelDesignScreen::save);
    connect(addPushButton(bar, QStringLiteral("Cancel"), "CancelButton"), &QPushButton::clicked,
            this, &QDialog::reject);
    // The help file has no topic of its own for this window.
    connect(addPushButton(bar, QStringLiteral("Help"), "Helpbutton"), &QPushButton::clicked, this,
            [] { showHelpContents(); });
    return bar;
}

void TLabelDesignScreen::setChangeLayout(ChangeLayout changeLayout) {
    changeLayout_ = std::move(changeLayout);
    changeLayoutButton_->setEnabled(bool(changeLayout_));
}

void TLabelDesignScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    if (!settingsFile_.isEmpty()) restorePlacement(settingsFile_, this, parentWidget());
    design_->open();
    showStock();
    saveButton_->setVisible(design_->saveShown());
    // Told once the window is up, not while it is still being shown.
    if (design_->newSetup()) {
        QMetaObject::invokeMethod(
            this, [] { inform(LabelDesign::newLabelMessage()); }, Qt::QueuedConnection);
    }
}

void TLabelDesignScreen::done(int result) {
    if (!settingsFile_.isEmpty() && activated_) savePlacement(settingsFile_, this);
    QDialog::done(result);
}

void TLabelDesignScreen::showStock() {
    templateType_->setText(design_->layoutCaption());
    const QSignalBlocker quiet(showArt_);
    showArt_->setEnabled(design_->artAvailable());
    showArt_->setChecked(design_->artShown());
}

void TLabelDesignScreen::pickTool(TLPanelState state) {
    if (!design_->chooseTool(state)) backToPointer();
}

void TLabelDesignScreen::backToPointer() {
    surface_->setPanelState(TLPanelState::psPointing);
    tools_->button(static_cast<int>(TLPanelState::psPointing))->setChecked(true);
}

void TLabelDesignScreen::zoom(bool in) {
    in ? design_->zoomIn() : design_->zoomOut();
    zoomCaption_->setText(design_->zoomCaption());
}

void TLabelDesignScreen::layoutChanged() {
    design_->layoutChanged();
    saveButton_->setVisible(design_->saveShown());
}

void TLabelDesignScreen::changeLayout() {
    if (!changeLayout_) return;
    const std::optional<LabelSetup> chosen = changeLayout_(design_->setup());
    if (!chosen) return;
    const QString removedWarning = design_->changeStock(*chosen);
    showStock();
    saveButton_->setVisible(design_->saveShown());
    if (!removedWarning.isEmpty()) inform(removedWarning);
}

void TLabelDesignScreen::chooseDefaultFont() {
    if (design_->chooseDefaultFont()) {
        defaultFont_->setText(LabelDesign::defaultFontCaption(design_->defaultFont()));
    }
}

void TLabelDesignScreen::save() {
    design_->save(description_->text());
    accept();
}

}  // namespace vm
