/*
 * Edits a copy of a paragraph's settings: three indents shown in inches or centimetres and three
 * spacings always shown in points, all held in twips. As in the page dialog, a table of member
 * pointers ties box i to one field, and each box writes back only its own field when its value
 * changes. A second combo chooses whether the first line follows the left indent; it sets
 * firstSameAsLeft and enables the first-indent box only when the first line has its own indent.
 * showLengths and showFirstIndentMode bring the widgets back in line with settings_ after
 * construction and after each unit or mode change.
 */
#include "letters/designer/paragraph_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "letters/designer/length_box.h"

namespace vm {

// The constructor adds boxes 0 and 1, then the first-line combo, then boxes 2 to 5, so
// kFirstIndentIndex and the Auto text on boxes_[5] depend on these places.
const std::array<TParagraphDialog::Length, 6> TParagraphDialog::kLengths = {{
    {"LeftIndent", "Left indent", &ParagraphSettings::leftIndent, true},
    {"RightIndent", "Right indent", &ParagraphSettings::rightIndent, true},
    {"FirstIndent", "First indent", &ParagraphSettings::firstIndent, true},
    {"SpaceBefore", "Space before", &ParagraphSettings::spaceBefore, false},
    {"SpaceAfter", "Space after", &ParagraphSettings::spaceAfter, false},
    {"LineHeight", "Line height", &ParagraphSettings::lineHeight, false},
}};

namespace {

// Must match the place of the first indent in kLengths.
constexpr int kFirstIndentIndex = 2;
// Indents and spacing up to 22 inches, as far as the widest paper.
constexpr int kMostTwips = 31680;

}  // namespace

TParagraphDialog::TParagraphDialog(const ParagraphSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("TParagraphDialog"));
    setWindowTitle(QStringLiteral("Paragraph Settings"));
    auto* form = new QFormLayout;
    unitBox_ = new QComboBox(this);
    unitBox_->setObjectName(QStringLiteral("UnitBox"));
    // Only inch and centimetre; this unit applies to the indents alone, the spacings stay in
    // points.
    for (const LengthUnit unit : {LengthUnit::Inch, LengthUnit::Centimetre})
        unitBox_->addItem(unitName(unit), int(unit));
    form->addRow(QStringLiteral("Indents in"), unitBox_);
    form->addRow(QLatin1String(kLengths[0].caption), addLength(0));
    form->addRow(QLatin1String(kLengths[1].caption), addLength(1));

    firstMode_ = new QComboBox(this);
    firstMode_->setObjectName(QStringLiteral("FirstIndentMode"));
    firstMode_->addItems({QStringLiteral("Same as Left Indent"), QStringLiteral("Indented by")});
    form->addRow(QStringLiteral("First line"), firstMode_);
    form->addRow(QLatin1String(kLengths[2].caption), addLength(2));
    for (std::size_t i = 3; i < kLengths.size(); ++i)
        form->addRow(QLatin1String(kLengths[i].caption), addLength(i));
    // The special text shows when the box is at its minimum; showLengths gives line height a
    // minimum of 0, the value that means the font's own height.
    boxes_[5]->setSpecialValueText(QStringLiteral("Auto"));

    connect(unitBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setIndentUnit(LengthUnit(unitBox_->itemData(index).toInt())); });
    // Row 0 is Same as Left Indent. firstIndent keeps its value meanwhile, so switching back to
    // Indented by shows the earlier indent again.
    connect(firstMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        settings_.firstSameAsLeft = index == 0;
        showFirstIndentMode();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(*this));
    showLengths();
    showFirstIndentMode();
}

QDoubleSpinBox* TParagraphDialog::addLength(std::size_t index) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(kLengths[index].name));
    boxes_[index] = box;
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, index](double value) {
        // The unit is read at each change, so after switching to centimetres a typed 2.54 converts
        // as centimetres, not inches.
        const LengthUnit unit = kLengths[index].isIndent ? indentUnit_ : LengthUnit::Point;
        settings_.*kLengths[index].twips = twipsFromLength(value, unit);
    });
    return box;
}

void TParagraphDialog::setIndentUnit(LengthUnit unit) {
    indentUnit_ = unit;
    {
        const QSignalBlocker quiet(unitBox_);
        unitBox_->setCurrentIndex(unitBox_->findData(int(unit)));
    }
    showLengths();
}

void TParagraphDialog::showLengths() {
    for (std::size_t i = 0; i < kLengths.size(); ++i) {
        const LengthUnit unit = kLengths[i].isIndent ? indentUnit_ : LengthUnit::Point;
        // Indents may reach out into the margins; spacing cannot be negative.
        showTwips(*boxes_[i], settings_.*kLengths[i].twips, unit,
                  kLengths[i].isIndent ? -kMostTwips : 0, kMostTwips);
    }
}

void TParagraphDialog::showFirstIndentMode() {
    {
        // Blocked so that setting the combo from settings_ does not run the connection above and
        // call this method again.
        const QSignalBlocker quiet(firstMode_);
        firstMode_->setCurrentIndex(settings_.firstSameAsLeft ? 0 : 1);
    }
    // The first indent can be typed only when the first line does not simply follow the left
    // indent.
    boxes_[kFirstIndentIndex]->setEnabled(!settings_.firstSameAsLeft);
}

}  // namespace vm
