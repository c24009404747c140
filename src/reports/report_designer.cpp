/*
 * Runs the modal report designer: it builds the tool bar, description bar, scrollable page area
 * and button bar, then wires the header, detail and footer bands, the memo area and the band drag
 * bars to handlers. Each handler changes settings_ or layout_ and then calls relayout(), which has
 * the layout compute rows from those settings and pushes them, with the memo and default fonts,
 * into the page area. layout_ holds a reference to settings_, so assigning settings_ in load or
 * changeLayout changes what the layout works on. Save prunes unused bands and their objects before
 * accepting, and the caller reads the results after that.
 */
#include "reports/report_designer.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/messages.h"
#include "core/window_placement.h"
#include "design/design_session.h"
#include "design/design_window_parts.h"
#include "design/preview_records.h"
#include "design/surface_dialogs.h"
#include "layout/graphic_control.h"
#include "reports/report_design_area.h"
#include "reports/report_properties.h"
#include "reports/ruler.h"

namespace vm {

using namespace design;

namespace {

constexpr int kHelpTopic = 1079;

// One tool-bar button. state is the panel state the tool puts every object band in, and it is also
// the button's id in the exclusive group, so no two tools may share a state; name becomes the
// button's object name and text its face.
struct ReportTool {
    TRPanelState state;
    const char* name;
    const char* text;
    const char* hint;
};

// In tool-bar order.
constexpr ReportTool kTools[] = {
    {TRPanelState::psPointing, "Pointerbutton", "\u2196", "Selection tool"},
    {TRPanelState::psLabel, "DrawLabelButton", "A", "Text tool"},
    {TRPanelState::psLine, "DrawLinebutton", "\u2500", "Line Tool"},
    {TRPanelState::psImage, "DrawImageButton", "Art", "Clip Art Tool"},
    {TRPanelState::psDataLabel, "DrawFieldButton", "[F]", "Database Field tool"},
    {TRPanelState::psDateTime, "DrawDateTimebutton", "\u231A", "Date Time Tool"},
    {TRPanelState::psPageNumber, "DrawPagebutton", "#", "Page Number Tool"},
    {TRPanelState::psSymbolLabel, "DrawSymbolButton", "\u03A9", "Symbol tool"},
    {TRPanelState::psRectangle, "DrawRectanglebutton", "\u25AD", "Rectangle tool"},
    {TRPanelState::psEllipse, "DrawEllipseButton", "\u25EF", "Ellipse tool"},
    {TRPanelState::psRoundRectangle, "DrawRoundrectbutton", "\u25A2", "Round Rectangle tool"},
};

// Starts from `font` rather than a blank font, so attributes a ReportFontSetting does not carry
// survive; relayout passes each band's current surface font for this reason.
LayoutFont layoutFont(const ReportFontSetting& setting, LayoutFont font = {}) {
    font.name = setting.name;
    font.setPointSize(setting.size);
    font.bold = setting.bold;
    font.italic = setting.italic;
    return font;
}

// The reverse of layoutFont: only name, point size, bold and italic are kept.
ReportFontSetting fontSetting(const LayoutFont& font) {
    return {font.name, font.pointSize(), font.bold, font.italic};
}

// Left, and any value outside the three listed cases, comes out left-aligned.
Qt::Alignment qtAlignment(MemoAlignment alignment) {
    switch (alignment) {
        case MemoAlignment::Right:
            return Qt::AlignRight;
        case MemoAlignment::Centred:
            return Qt::AlignHCenter;
        case MemoAlignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

}  // namespace

TReportDesigner::TReportDesigner(ReportDesignerInput input, QWidget* parent)
    : QDialog(parent), records_(input.records), settingsFile_(std::move(input.settingsFile)) {
    setObjectName(QStringLiteral("TReportDesigner"));
    setWindowTitle(QStringLiteral("Report Designer"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(820, 560);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ReportScrollBox"));
    scroll_->setBackgroundRole(QPalette::Dark);
    area_ = new TReportDesignArea(scroll_);
    scroll_->setWidget(area_);
    // The detail band previews the records; the header and footer hold
    // no data objects.
    session_ =
        std::make_unique<DesignSession>(*area_->band(ReportBand::Detail), records_, 1.0f, 1.0f);

    // The order of these steps matters: buildToolBar hands session_ to the record buttons,
    // buildMemoMenu needs the area's memo widgets, and relayout must come last because it reads
    // memoAlignments_ and defaultFont_, which the builders create.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildDescriptionBar());
    layout->addWidget(scroll_, 1);
    layout->addWidget(buildButtonBar());
    buildMemoMenu();
    connectBands();
    relayout();
}

TReportDesigner::~TReportDesigner() = default;

QWidget* TReportDesigner::buildToolBar() {
    QWidget* bar = newToolBar(this);
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    // The ids are the TRPanelState values, so idClicked converts straight back to a state; because
    // the group is exclusive, one tool is checked at a time.
    tools_ = new QButtonGroup(bar);
    tools_->setExclusive(true);
    for (const ReportTool& tool : kTools) {
        QToolButton* button = addToolButton(bar, QString::fromUtf8(tool.text), tool.name,
                                            QString::fromLatin1(tool.hint));
        button->setCheckable(true);
        tools_->addButton(button, int(tool.state));
    }
    // setChecked does not emit idClicked, so no pickTool call happens at construction.
    tools_->button(int(TRPanelState::psPointing))->setChecked(true);
    connect(tools_, &QButtonGroup::idClicked, this, [this](int id) { pickTool(TRPanelState(id)); });
    row->addSpacing(8);

    addToggle(bar, QStringLiteral("#"), "ShowGrid", QStringLiteral("Show grid"), [this](bool on) {
        for (TReportPanel* band : objectBands()) band->setShowGrid(on);
    });
    addToggle(bar, QStringLiteral("\u2316"), "SnapToGrid", QStringLiteral("Snap to Grid"),
              [this](bool on) {
                  for (TReportPanel* band : objectBands()) band->setSnapToGrid(on);
              });
    addToggle(bar, QStringLiteral("[ab]"), "ShowFieldNamesButton",
              QStringLiteral("Toggle display of field names or field values"),
              [this](bool on) { band(ReportBand::Detail).setDisplayDataValues(!on); });
    row->addSpacing(8);

    addRecordButtons(bar, *session_, records_ != nullptr);
    // After the move: the memo area follows the record too.
    for (const char* name : {"RecordFirst", "RecordPrev", "RecordNext", "RecordLast"}) {
        // findChild finds the buttons that addRecordButtons created by their object names, so
        // these names must match the ones it uses.
        connect(bar->findChild<QToolButton*>(QLatin1String(name)), &QToolButton::clicked, this,
                &TReportDesigner::showMemo);
    }
    row->addStretch();
    return bar;
}

QWidget* TReportDesigner::buildDescriptionBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    addLabel(bar, QStringLiteral("Description:"));
    description_ = new QLineEdit(bar);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setMaxLength(kReportDescriptionLength);
    row->addWidget(description_, 1);
    addLabel(bar, QStringLiteral("Layout:"));
    // Shows the layout text of the new-report settings until load or changeLayout replaces it.
    layoutText_ = addLabel(bar, reportLayoutText(settings_), "Layout");
    return bar;
}

QWidget* TReportDesigner::buildButtonBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Created without text; showDefaultFont, called from relayout, gives it the caption of the
    // current default font.
    defaultFont_ = addPushButton(bar, {}, "DefaultFontbutton");
    connect(defaultFont_, &QPushButton::clicked, this, &TReportDesigner::chooseDefaultFont);
    row->addStretch();
    connect(addPushButton(bar, QStringLiteral("Change Layout"), "ChangeLayoutButton"),
            &QPushButton::clicked, this, &TReportDesigner::changeLayout);
    connect(addPushButton(bar, QStringLiteral("Save"), "SaveButton"), &QPushButton::clicked, this,
            &TReportDesigner::save);
    // reject goes through done, so Cancel still keeps the window placement.
    connect(addPushButton(bar, QStringLiteral("Cancel"), "CancelButton"), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(addPushButton(bar, QStringLiteral("Help"), "Helpbutton"), &QPushButton::clicked, this,
            [] { showHelpTopic(kHelpTopic); });
    return bar;
}

void TReportDesigner::buildMemoMenu() {
    memoMenu_ = new QMenu(this);
    memoMenu_->setObjectName(QStringLiteral("MemoMenu"));
    QAction* font = memoMenu_->addAction(QStringLiteral("Font"));
    font->setObjectName(QStringLiteral("MemoFont"));
    connect(font, &QAction::triggered, this, &TReportDesigner::chooseMemoFont);
    // The group makes the three alignment actions exclusive. Each action carries its MemoAlignment
    // as int data, and relayout compares that data to tick the current alignment.
    memoAlignments_ = new QActionGroup(memoMenu_);
    const struct {
        const char* caption;
        const char* name;
        MemoAlignment alignment;
    } alignments[] = {{"Left Aligned", "MemoLeftAligned", MemoAlignment::Left},
                      {"Centered", "MemoCentered", MemoAlignment::Centred},
                      {"Right Aligned", "MemoRightAligned", MemoAlignment::Right}};
    for (const auto& entry : alignments) {
        QAction* action = memoMenu_->addAction(QLatin1String(entry.caption));
        action->setObjectName(QLatin1String(entry.name));
        action->setCheckable(true);
        action->setData(int(entry.alignment));
        memoAlignments_->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, a = entry.alignment] { setMemoAlignment(a); });
    }
    // The same menu opens from the memo's Properties button and at the click point of a
    // context-menu request; mapToGlobal turns that point from memo coordinates into screen
    // coordinates.
    area_->memoPropertiesButton()->setMenu(memoMenu_);
    QTextEdit* memo = area_->memoArea();
    connect(memo, &QWidget::customContextMenuRequested, this,
            [this, memo](QPoint at) { memoMenu_->popup(memo->mapToGlobal(at)); });
}

void TReportDesigner::connectBands() {
    // Pressing a control in one band clears the other bands' selections, and dropping a newly
    // drawn object returns every band to the pointer tool.
    for (TReportPanel* band : objectBands()) {
        connect(band, &TReportPanel::controlMouseDown, this, &TReportDesigner::bandPressed);
        connect(band, &TGBasePanel::droppedObject, this, &TReportDesigner::backToPointer);
    }
    for (const ReportBand band :
         {ReportBand::Header, ReportBand::Detail, ReportBand::Memo, ReportBand::Footer}) {
        connect(area_->useBox(band), &QCheckBox::toggled, this,
                [this, band](bool on) { useBand(band, on); });
        TBandSizer* sizer = area_->sizer(band);
        connect(sizer, &TBandSizer::dragStarted, this, [this, band] { layout_.beginDrag(band); });
        // dy is the distance since the press, not since the last move, so dragBy works from the
        // height the band had when the drag began; calling relayout on each move lets the bands
        // follow the mouse.
        connect(sizer, &TBandSizer::dragMoved, this, [this](int dy) {
            layout_.dragBy(dy);
            relayout();
        });
        // endDrag resets the drag before relayout. fitBands leaves 0-high bands alone during a
        // drag, so it now brings a used band that was dragged to 0 back at kRevivedBandHeight,
        // less any overflow.
        connect(sizer, &TBandSizer::dragEnded, this, [this] {
            if (const std::optional<ReportBand> sized = layout_.endDrag())
                this->band(*sized).pullObjectsIn();
            relayout();
        });
    }
}

// The order header, detail, footer is the index used for layout.bands in load, for the refs in
// bandObjects and for drawingBandsFor's flags in pickTool.
std::array<TReportPanel*, 3> TReportDesigner::objectBands() const {
    return {area_->band(ReportBand::Header), area_->band(ReportBand::Detail),
            area_->band(ReportBand::Footer)};
}

// Only the header, detail and footer have panels; the memo's panel is null, and Q_ASSERT stops on
// it in debug builds.
TReportPanel& TReportDesigner::band(ReportBand which) {
    TReportPanel* panel = area_->band(which);
    Q_ASSERT(panel);
    return *panel;
}

void TReportDesigner::load(const ReportDefinition& report, ReportLayout&& layout) {
    description_->setText(report.description);
    layoutText_->setText(report.layoutText);
    // Assigned in place, so layout_, which refers to settings_, works on the loaded settings from
    // here on.
    settings_ = layout.settings;
    const std::array<TReportPanel*, 3> bands = objectBands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i]->takeObjects(std::move(layout.bands[i]));
        // Cleared after the move, so the caller's layout is left empty whatever the move left
        // behind.
        layout.bands[i].clear();
    }
    // Sets the use boxes without their signals; relayout then applies the heights and fonts.
    showBandUse();
    relayout();
}

QString TReportDesigner::description() const {
    return description_->text();
}

QString TReportDesigner::layoutText() const {
    return layoutText_->text();
}

std::array<TGLabelObjectFiler::ObjectRefs, 3> TReportDesigner::bandObjects() const {
    std::array<TGLabelObjectFiler::ObjectRefs, 3> refs;
    const std::array<TReportPanel*, 3> bands = objectBands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        // The refs point at objects the bands still own, so they are usable only while the
        // designer and its bands exist.
        for (const TGGraphicControl* object : bands[i]->objects()) refs[i].push_back(object);
    }
    return refs;
}

void TReportDesigner::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs only on the first show: band use, data refresh and layout, then the stored placement,
    // which is restored only when a settings file was given.
    if (activated_) return;
    activated_ = true;
    showBandUse();
    for (TReportPanel* band : objectBands()) band->refreshData();
    relayout();
    if (!settingsFile_.isEmpty()) restorePlacement(settingsFile_, this, parentWidget());
}

void TReportDesigner::done(int result) {
    // The placement is saved only if the window was shown, so a designer closed before showing
    // leaves the stored placement unchanged.
    if (!settingsFile_.isEmpty() && activated_) savePlacement(settingsFile_, this);
    QDialog::done(result);
}

void TReportDesigner::pickTool(TRPanelState state) {
    const std::optional<std::array<bool, 3>> accepting = drawingBandsFor(state);
    const std::array<TReportPanel*, 3> bands = objectBands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i]->setPanelState(state);
        // When drawingBandsFor gives no flags, each band's acceptance of drawing stays as it was;
        // otherwise flag i goes to band i in objectBands order.
        if (accepting) bands[i]->setAcceptsDrawing((*accepting)[i]);
    }
}

void TReportDesigner::backToPointer() {
    pickTool(TRPanelState::psPointing);
    // Only updates the button, since setChecked does not emit idClicked; the bands were switched
    // by the call above.
    tools_->button(int(TRPanelState::psPointing))->setChecked(true);
}

void TReportDesigner::bandPressed(TReportPanel* pressed) {
    for (TReportPanel* band : objectBands()) {
        // Only the pressed band keeps its selection; bands with nothing selected are skipped, so
        // they are not redrawn.
        if (band == pressed || band->selection().empty()) continue;
        band->selection().clear();
        band->update();
    }
}

void TReportDesigner::useBand(ReportBand band, bool used) {
    // setUsed already fits the heights; relayout fits them again and rearranges the widgets.
    layout_.setUsed(band, used);
    relayout();
}

void TReportDesigner::showBandUse() {
    for (const ReportBand band :
         {ReportBand::Header, ReportBand::Detail, ReportBand::Memo, ReportBand::Footer}) {
        QCheckBox* box = area_->useBox(band);
        // Blocking toggled stops the box from calling useBand, and through it relayout, while the
        // box is being set.
        const QSignalBlocker quiet(box);
        box->setChecked(settings_.uses(band));
    }
}

void TReportDesigner::relayout() {
    // Runs first, so the rows are computed from heights that agree with band use.
    layout_.fitBands();
    area_->ruler().setStartInch(layout_.rulerStartInch());
    area_->arrange(layout_.rows(), settings_);

    QTextEdit* memo = area_->memoArea();
    memo->setFont(layoutFont(settings_.memoFont).toQFont());
    // The alignment goes on the document's default text option, which takes effect on the text
    // showMemo sets below.
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(qtAlignment(settings_.memoAlignment));
    memo->document()->setDefaultTextOption(option);
    for (QAction* action : memoAlignments_->actions())
        action->setChecked(action->data().toInt() == int(settings_.memoAlignment));
    showMemo();

    for (TReportPanel* band : objectBands())
        band->setSurfaceFont(layoutFont(settings_.defaultFont, band->surfaceFont()));
    showDefaultFont();
}

void TReportDesigner::showMemo() {
    // The text is empty when there are no preview records, no current record or no MEMO field.
    const RecordSource* record = records_ ? records_->record() : nullptr;
    const QString text =
        record ? record->text(QStringLiteral("MEMO")).value_or(QString()) : QString();
    // Set again even when unchanged, so the alignment is applied to it.
    area_->memoArea()->setPlainText(text);
}

void TReportDesigner::showDefaultFont() {
    const ReportFontSetting& font = settings_.defaultFont;
    defaultFont_->setText(
        DesignSession::defaultFontCaption({font.name, font.size, font.bold, font.italic}));
}

void TReportDesigner::chooseDefaultFont() {
    // Nothing changes when the chooser returns false.
    if (!session_->chooseDefaultFont()) return;
    // The detail band took the font; the settings and the other bands follow.
    settings_.defaultFont = fontSetting(band(ReportBand::Detail).surfaceFont());
    relayout();
}

void TReportDesigner::chooseMemoFont() {
    SurfaceDialogs dialogs(this);
    if (const std::optional<LayoutFont> chosen =
            dialogs.chooseFont(layoutFont(settings_.memoFont))) {
        settings_.memoFont = fontSetting(*chosen);
    }
    // Runs even when the dialog is cancelled; it then only reapplies the current memo font.
    relayout();
}

void TReportDesigner::setMemoAlignment(MemoAlignment alignment) {
    settings_.memoAlignment = alignment;
    relayout();
}

void TReportDesigner::changeLayout() {
    TReportProperties properties(settings_, this);
    // The dialog works on its own copy of the settings, so cancelling changes nothing. On accept,
    // the whole settings object is replaced, band heights and use flags included.
    if (!SurfaceDialogs::runner()(properties)) return;
    settings_ = properties.settings();
    layoutText_->setText(properties.layoutText());
    relayout();
}

void TReportDesigner::save() {
    const bool someBandUsed = layout_.dropEmptyBands();
    // The boxes are updated before the check, so bands dropped for being 0 high show as unused
    // even when the save stops here.
    showBandUse();
    if (!someBandUsed) {
        inform(noReportBandsMessage());
        return;
    }
    for (const ReportBand which : kObjectBands) {
        TReportPanel& panel = band(which);
        // Uses the use flags as left by dropEmptyBands, so a band turned off above is cleared like
        // any other unused band.
        settings_.uses(which) ? panel.removeObjectsOffBand() : panel.clearAll();
    }
    for (const ReportBand which : {ReportBand::Footer, ReportBand::Header, ReportBand::Detail})
        band(which).clearDataAll();
    // The settings have held the band heights shown all along.
    accept();
}

}  // namespace vm
