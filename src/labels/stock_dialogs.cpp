#include "labels/stock_dialogs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "core/messages.h"

namespace vm {

TChooseLabelLayout::TChooseLabelLayout(QWidget* parent)
    : PropertyDialog(QStringLiteral("TChooseLabelLayout"), QStringLiteral("Label Layout"), 0,
                     parent) {
    fromTemplate_ =
        new QRadioButton(QStringLiteral("&Select layout from a list of templates"), this);
    fromTemplate_->setObjectName(QStringLiteral("FromTemplate"));
    typedIn_ = new QRadioButton(
        QStringLiteral("&Enter the layout values manually (user defined layout)"), this);
    typedIn_->setObjectName(QStringLiteral("UserDefined"));
    fromTemplate_->setChecked(true);
    body()->addWidget(fromTemplate_);
    body()->addWidget(typedIn_);
}

TChooseLabelLayout::Choice TChooseLabelLayout::choice() const {
    return typedIn_->isChecked() ? Choice::UserDefined : Choice::Template;
}

namespace {

constexpr const char* kLengthNames[] = {"LabelHeight",   "LabelWidth", "HorizontalPitch",
                                        "VerticalPitch", "TopMargin",  "LeftMargin",
                                        "PaperWidth",    "PaperHeight"};
constexpr const char* kLengthCaptions[] = {"Label Height",   "Label Width", "Horizontal Pitch",
                                           "Vertical Pitch", "Top Margin",  "Left Margin",
                                           "Paper Width",    "Paper Height"};

}  // namespace

TLabelEdit::TLabelEdit(const LabelSetup& setup, QWidget* parent)
    : PropertyDialog(QStringLiteral("TLabelEdit"), QStringLiteral("User Defined Label Layout"), 0,
                     parent),
      setup_(setup),
      inches_{setup.labelHeight, setup.labelWidth, setup.horizontalPitch, setup.verticalPitch,
              setup.topMargin,   setup.leftMargin, setup.sheetWidth,      setup.sheetHeight} {
    auto* form = new QFormLayout;
    for (int i = 0; i < kLengths; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(kLengthNames[i]));
        auto* validator = new QDoubleValidator(0, 99999, 3, edit);
        validator->setLocale(QLocale::c());
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
        connect(edit, &QLineEdit::editingFinished, this, [this, i] { readLength(i); });
        edits_[std::size_t(i)] = edit;
        form->addRow(QLatin1String(kLengthCaptions[i]), edit);
    }
    across_ = new QSpinBox(this);
    across_->setObjectName(QStringLiteral("Across"));
    across_->setRange(1, 10);
    across_->setValue(std::clamp(setup.across, 1, 10));
    down_ = new QSpinBox(this);
    down_->setObjectName(QStringLiteral("Down"));
    down_->setRange(1, 30);
    down_->setValue(std::clamp(setup.down, 1, 30));
    form->addRow(QStringLiteral("# across"), across_);
    form->addRow(QStringLiteral("# down"), down_);

    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("PaperSize"));
    for (const PaperChoice& p : paperChoices()) paper_->addItem(p.entry, p.code);
    const int paperAt = paper_->findData(setup.paperSize.trimmed().toUpper());
    paper_->setCurrentIndex(paperAt >= 0 ? paperAt : 0);
    connect(paper_, &QComboBox::activated, this, &TLabelEdit::paperChosen);
    form->addRow(QStringLiteral("Paper size"), paper_);

    shape_ = new QComboBox(this);
    shape_->setObjectName(QStringLiteral("LabelShape"));
    for (const ShapeChoice& s : shapeChoices()) shape_->addItem(s.entry, s.code);
    const int shapeAt = shape_->findData(setup.shape.trimmed().toUpper());
    shape_->setCurrentIndex(shapeAt >= 0 ? shapeAt : 0);
    form->addRow(QStringLiteral("Label Shape"), shape_);
    body()->addLayout(form);

    auto* units = new QGroupBox(this);
    auto* unitsLayout = new QHBoxLayout(units);
    inchesButton_ = new QRadioButton(QStringLiteral("Use &Inches"), units);
    inchesButton_->setObjectName(QStringLiteral("UseInches"));
    millimetresButton_ = new QRadioButton(QStringLiteral("Use &Millimeters"), units);
    millimetresButton_->setObjectName(QStringLiteral("UseMillimeters"));
    unitsLayout->addWidget(inchesButton_);
    unitsLayout->addWidget(millimetresButton_);
    inchesButton_->setChecked(true);
    connect(millimetresButton_, &QRadioButton::toggled, this, &TLabelEdit::unitsChanged);
    body()->addWidget(units);
    showLengths();
}

bool TLabelEdit::millimetres() const {
    return millimetresButton_->isChecked();
}

void TLabelEdit::showLengths() {
    for (int i = 0; i < kLengths; ++i) {
        const double value = inches_[std::size_t(i)];
        QLineEdit* edit = edits_[std::size_t(i)];
        edit->setText(millimetres() ? QString::number(std::lround(millimetresFromInches(value)))
                                    : QString::number(value, 'f', 3));
        edit->setModified(false);
    }
}

void TLabelEdit::readLength(int which) {
    QLineEdit* edit = edits_[std::size_t(which)];
    // Only a value the user typed is read: the text shown is rounded.
    if (edit->isModified()) {
        bool ok = false;
        const double typed = QLocale::c().toDouble(edit->text(), &ok);
        if (ok) inches_[std::size_t(which)] = millimetres() ? typed / kMillimetresPerInch : typed;
        edit->setModified(false);
    }
    // A pitch is at least the label's size.
    const auto raise = [this](Length size, Length pitch) {
        if (inches_[pitch] < inches_[size]) {
            inches_[pitch] = inches_[size];
            showLengths();
        }
    };
    if (which == Width) raise(Width, HorizontalPitch);
    if (which == Height) raise(Height, VerticalPitch);
}

void TLabelEdit::paperChosen(int index) {
    const PaperChoice& p = paperChoices()[std::size_t(index)];
    if (p.userDefined()) return;
    for (int i = 0; i < kLengths; ++i) readLength(i);
    inches_[PaperWidth] = p.width;
    inches_[PaperHeight] = p.height;
    showLengths();
}

void TLabelEdit::unitsChanged() {
    // Typed values count in the unit they were typed in.
    const bool nowMm = millimetres();
    for (int i = 0; i < kLengths; ++i) {
        QLineEdit* edit = edits_[std::size_t(i)];
        if (!edit->isModified()) continue;
        bool ok = false;
        const double typed = QLocale::c().toDouble(edit->text(), &ok);
        if (ok) inches_[std::size_t(i)] = nowMm ? typed : typed / kMillimetresPerInch;
    }
    showLengths();
}

LabelSetup TLabelEdit::setup() const {
    LabelSetup s = withUserDefinedStock(setup_);
    s.labelHeight = roundedLength(inches_[Height]);
    s.labelWidth = roundedLength(inches_[Width]);
    s.horizontalPitch = roundedLength(inches_[HorizontalPitch]);
    s.verticalPitch = roundedLength(inches_[VerticalPitch]);
    s.topMargin = roundedLength(inches_[Top]);
    s.leftMargin = roundedLength(inches_[Left]);
    s.sheetWidth = roundedLength(inches_[PaperWidth]);
    s.sheetHeight = roundedLength(inches_[PaperHeight]);
    s.across = across_->value();
    s.down = down_->value();
    s.paperSize = paper_->currentData().toString();
    s.shape = shape_->currentData().toString();
    return s;
}

void TLabelEdit::accept() {
    for (int i = 0; i < kLengths; ++i) readLength(i);
    if (const auto problem = userLayoutProblem(setup())) {
        inform(*problem);
        return;
    }
    PropertyDialog::accept();
}

}  // namespace vm
