/*
 * TReportProperties edits its own copy of a report's settings on a Page tab and one tab per band,
 * beside a miniature that refers to that copy. Each control writes its value straight into the
 * copy and calls changed(), which repaints the miniature, while a click on the miniature switches
 * to the matching tab. showSettings goes the other way, loading the copy into the controls with
 * their signals blocked so nothing is written back. Defaults resets the copy and reloads the
 * controls, and Save or Cancel close the dialog with accept or reject.
 */
#include "reports/report_properties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/named_widget.h"
#include "design/surface_dialogs.h"
#include "layout/layout_units.h"
#include "reports/report_miniature.h"

namespace vm {

namespace {

constexpr int kHelpTopic = 1078;
// Margins are limited to 0.5–2.5 inches, and Defaults sets all four to the least.
constexpr double kLeastMargin = 0.5;
constexpr double kLargestMargin = 2.5;
constexpr int kWhite = 0x00FFFFFF;

// Indexed by the band's own value in kBandNames and bands_, so this order and kBandNames must
// follow ReportBand's values.
constexpr std::array<ReportBand, 4> kBands{ReportBand::Header, ReportBand::Detail, ReportBand::Memo,
                                           ReportBand::Footer};
constexpr const char* kBandNames[] = {"Header", "Detail", "Memo", "Footer"};
// The border check boxes' order, which sidesOf must match.
constexpr const char* kSideNames[] = {"Top", "Left", "Bottom", "Right"};
// The margin spin boxes' order, which marginsOf must match.
constexpr const char* kMarginNames[] = {"Left", "Top", "Right", "Bottom"};

// The style's sides in the order the check boxes show them.
std::array<bool*, 4> sidesOf(BandStyle& style) {
    return {&style.outlineTop, &style.outlineLeft, &style.outlineBottom, &style.outlineRight};
}

std::array<int*, 4> marginsOf(ReportSettings& settings) {
    return {&settings.leftMargin, &settings.topMargin, &settings.rightMargin,
            &settings.bottomMargin};
}

// For example, the Detail band and "LineWidth" give "DetailLineWidth".
QString bandControlName(ReportBand band, const char* suffix) {
    return QLatin1String(kBandNames[int(band)]) + QLatin1String(suffix);
}

}  // namespace

TReportProperties::TReportProperties(const ReportSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("TReportProperties"));
    setWindowTitle(QStringLiteral("Report Layout"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("LayoutPages"));
    tabs_->addTab(buildPageTab(), QStringLiteral("Page"));
    for (const ReportBand band : kBands)
        tabs_->addTab(buildBandTab(band), QLatin1String(kBandNames[int(band)]));

    // Given the dialog's copy by reference, so the miniature draws each edit as soon as changed()
    // repaints it.
    miniature_ = new TReportMiniature(settings_, this);
    connect(miniature_, &TReportMiniature::bandClicked, this,
            [this](ReportBand band) { tabs_->setCurrentIndex(bandTab(band)); });
    connect(miniature_, &TReportMiniature::pageClicked, this,
            [this] { tabs_->setCurrentIndex(kPageTab); });

    auto* top = new QHBoxLayout;
    top->addWidget(tabs_, 1);
    top->addWidget(miniature_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildButtons());
    // Called last because it writes into every control built above.
    showSettings();
}

QWidget* TReportProperties::buildPageTab() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), page);
    auto* orientationRow = new QHBoxLayout(orientation);
    portrait_ = namedWidget<QRadioButton>(QStringLiteral("Portrait"), "Portrait", orientation);
    landscape_ = namedWidget<QRadioButton>(QStringLiteral("Landscape"), "Landscape", orientation);
    orientationRow->addWidget(portrait_);
    orientationRow->addWidget(landscape_);

    auto* size = new QGroupBox(QStringLiteral("Size"), page);
    auto* sizeRow = new QHBoxLayout(size);
    letter_ = namedWidget<QRadioButton>(QStringLiteral("Letter"), "Letter", size);
    a4_ = namedWidget<QRadioButton>(QStringLiteral("A4"), "A4", size);
    sizeRow->addWidget(letter_);
    sizeRow->addWidget(a4_);
    for (QRadioButton* button : {portrait_, landscape_, letter_, a4_})
        connect(button, &QRadioButton::clicked, this, &TReportProperties::pageChosen);

    auto* margins = new QGroupBox(QStringLiteral("Margins (in inches)"), page);
    auto* form = new QFormLayout(margins);
    for (std::size_t i = 0; i < margins_.size(); ++i) {
        auto* spin = new QDoubleSpinBox(margins);
        spin->setObjectName(QLatin1String(kMarginNames[i]) + QStringLiteral("Margin"));
        spin->setRange(kLeastMargin, kLargestMargin);
        spin->setDecimals(2);
        spin->setSingleStep(0.05);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, i](double inches) {
            *marginsOf(settings_)[i] = reportPixels(inches);
            changed();
        });
        margins_[i] = spin;
        form->addRow(QLatin1String(kMarginNames[i]), spin);
    }

    column->addWidget(orientation);
    column->addWidget(size);
    column->addWidget(margins);
    column->addStretch();
    return page;
}

QWidget* TReportProperties::buildBandTab(ReportBand band) {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    BandControls& controls = bands_[std::size_t(band)];

    auto* borders = new QGroupBox(QStringLiteral("Borders"), page);
    auto* sideRow = new QHBoxLayout(borders);
    for (std::size_t i = 0; i < controls.sides.size(); ++i) {
        auto* side = new QCheckBox(QLatin1String(kSideNames[i]), borders);
        side->setObjectName(bandControlName(band, kSideNames[i]));
        connect(side, &QCheckBox::toggled, this, [this, band, i](bool on) {
            *sidesOf(settings_.style(band))[i] = on;
            changed();
        });
        controls.sides[i] = side;
        sideRow->addWidget(side);
    }

    auto* form = new QFormLayout;
    controls.lineWidth = new QSpinBox(page);
    controls.lineWidth->setObjectName(bandControlName(band, "LineWidth"));
    // Widths of 1–3 only; a stored width outside that range is kept until the user changes it.
    controls.lineWidth->setRange(1, 3);
    connect(controls.lineWidth, &QSpinBox::valueChanged, this, [this, band](int width) {
        settings_.style(band).lineWidth = width;
        changed();
    });
    controls.shadePercent = new QSpinBox(page);
    controls.shadePercent->setObjectName(bandControlName(band, "ShadePercent"));
    controls.shadePercent->setRange(0, 100);
    // Arrows move in steps of 20, so 0, 20, 40 up to 100.
    controls.shadePercent->setSingleStep(20);
    connect(controls.shadePercent, &QSpinBox::valueChanged, this, [this, band](int percent) {
        settings_.style(band).shadePercent = percent;
        changed();
    });
    controls.shadeColor = new QPushButton(QStringLiteral("Shade Color"), page);
    controls.shadeColor->setObjectName(bandControlName(band, "ShadeColor"));
    // Kept from becoming the default so Enter still presses Save.
    controls.shadeColor->setAutoDefault(false);
    connect(controls.shadeColor, &QPushButton::clicked, this,
            [this, band] { chooseShadeColor(band); });
    form->addRow(QStringLiteral("Line Width"), controls.lineWidth);
    form->addRow(QStringLiteral("Shade Percent"), controls.shadePercent);
    form->addRow(QString(), controls.shadeColor);

    column->addWidget(borders);
    column->addLayout(form);
    column->addStretch();
    return page;
}

QWidget* TReportProperties::buildButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [bar, row](const char* text, const char* name) {
        auto* b = namedWidget<QPushButton>(QLatin1String(text), name, bar);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    connect(button("Defaults", "DefaultsButton"), &QPushButton::clicked, this,
            &TReportProperties::setDefaults);
    row->addStretch();
    QPushButton* save = button("Save", "SaveButton");
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(button("Cancel", "CancelButton"), &QPushButton::clicked, this, &QDialog::reject);
    connect(button("Help", "HelpButton"), &QPushButton::clicked, this,
            [] { showHelpTopic(kHelpTopic); });
    return bar;
}

QString TReportProperties::layoutText() const {
    return reportLayoutText(settings_);
}

void TReportProperties::showSettings() {
    const std::optional<ReportPaperKind> paper =
        recognisePaper({reportInches(settings_.pageWidth), reportInches(settings_.pageHeight)});
    for (QRadioButton* button : {portrait_, landscape_, letter_, a4_}) {
        const QSignalBlocker quiet(button);
        // Exclusive buttons uncheck only through another; a page of its own
        // size checks neither size.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    (settings_.landscape() ? landscape_ : portrait_)->setChecked(true);
    // Only Letter and A4 are told apart; any other recognised kind checks A4.
    if (paper) (*paper == ReportPaperKind::Letter ? letter_ : a4_)->setChecked(true);

    const std::array<int*, 4> margins = marginsOf(settings_);
    for (std::size_t i = 0; i < margins_.size(); ++i) {
        // Blocked so showing a value does not run the lambda above and store it back into the
        // settings.
        const QSignalBlocker quiet(margins_[i]);
        margins_[i]->setValue(reportInches(*margins[i]));
    }
    for (const ReportBand band : kBands) {
        BandStyle& style = settings_.style(band);
        BandControls& controls = bands_[std::size_t(band)];
        const std::array<bool*, 4> sides = sidesOf(style);
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const QSignalBlocker quiet(controls.sides[i]);
            controls.sides[i]->setChecked(*sides[i]);
        }
        // Quietly: a width the spin box cannot show (0 before any report
        // was designed) stays until the user picks one.
        const QSignalBlocker quietWidth(controls.lineWidth);
        controls.lineWidth->setValue(style.lineWidth);
        const QSignalBlocker quietShade(controls.shadePercent);
        controls.shadePercent->setValue(style.shadePercent);
        showShadeColor(band);
    }
    // The controls were filled with signals blocked, so changed() never ran and the miniature is
    // repainted here.
    miniature_->update();
}

void TReportProperties::showShadeColor(ReportBand band) {
    QPushButton* button = bands_[std::size_t(band)].shadeColor;
    const QColor colour = colorFromStored(settings_.style(band).shadeColor);
    // The colour is shown as a 12-pixel strip on the button's left edge rather than in a separate
    // swatch.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border-left: 12px solid %1; }").arg(colour.name()));
}

void TReportProperties::pageChosen() {
    const bool landscape = landscape_->isChecked();
    // A chosen paper sets both sizes for the orientation; otherwise a custom page keeps its sizes
    // and only swaps them when the orientation differs, so 800 by 1100 becomes 1100 by 800 for
    // landscape.
    if (letter_->isChecked() || a4_->isChecked()) {
        settings_.setPage(letter_->isChecked() ? ReportPaperKind::Letter : ReportPaperKind::A4,
                          landscape);
    } else if (landscape != settings_.landscape()) {
        // A page of its own size turns as asked.
        std::swap(settings_.pageWidth, settings_.pageHeight);
    }
    changed();
}

void TReportProperties::chooseShadeColor(ReportBand band) {
    SurfaceDialogs dialogs(this);
    const std::optional<int> chosen = dialogs.chooseColor(settings_.style(band).shadeColor);
    // A cancelled colour dialog leaves the band's colour and the miniature as they were.
    if (!chosen) return;
    settings_.style(band).shadeColor = *chosen;
    showShadeColor(band);
    changed();
}

void TReportProperties::changed() {
    miniature_->update();
}

void TReportProperties::setDefaults() {
    // Defaults are Letter in portrait, all four margins at 0.5 inch, and every band style reset
    // with a line width of 1 and a white shade.
    settings_.setPage(ReportPaperKind::Letter, false);
    for (int* margin : marginsOf(settings_)) *margin = reportPixels(kLeastMargin);
    for (BandStyle& style : settings_.styles) {
        style = BandStyle{};
        style.lineWidth = 1;
        style.shadeColor = kWhite;
    }
    // Reloads every control from the reset copy, which also repaints the miniature.
    showSettings();
}

}  // namespace vm
