/*
 * Edits a copy of a letter page's six lengths, held in twips, through spin boxes that show them in
 * the chosen unit, and checks the result before Ok is taken. A table of member pointers ties each
 * box to one field of the page, so one lambda per box writes its value back in twips and one loop
 * fills every box again. Changing the unit only reads the stored twips back into the boxes, while
 * each box writes back only its own field. accept refuses the same pages that pageSettingsProblem
 * reports to other callers.
 */
#include "letters/designer/page_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/messages.h"
#include "letters/designer/length_box.h"

namespace vm {

// Box i in boxes_ edits kLengths[i], so this order is also the order of the form's rows; isPaper
// gives the paper sizes a lower bound of kLeastPaperTwips where margins get 0.
const std::array<TLetterPageDialog::Length, 6> TLetterPageDialog::kLengths = {{
    {"PaperWidth", "Paper width", &LetterPage::paperWidth, true},
    {"PaperHeight", "Paper height", &LetterPage::paperHeight, true},
    {"MarginTop", "Top margin", &LetterPage::marginTop, false},
    {"MarginBottom", "Bottom margin", &LetterPage::marginBottom, false},
    {"MarginLeft", "Left margin", &LetterPage::marginLeft, false},
    {"MarginRight", "Right margin", &LetterPage::marginRight, false},
}};

namespace {

// The units offered, in this order; each item's data holds the unit's int so setUnit can find its
// row with findData.
constexpr LengthUnit kUnits[] = {LengthUnit::Inch, LengthUnit::Centimetre, LengthUnit::Twips};

}  // namespace

// The checks run in this order and only the first problem is returned; for example, paper 1440 by
// 720 twips (1 by 0.5 inch) fails on its height before the margins are looked at.
std::optional<QString> pageSettingsProblem(const LetterPage& page) {
    for (const int side : {page.paperWidth, page.paperHeight}) {
        if (side < kLeastPaperTwips || side > kMostPaperTwips)
            return QStringLiteral("The paper must be from 1 to 22 inches wide and high.");
    }
    for (const int margin : {page.marginTop, page.marginBottom, page.marginLeft, page.marginRight})
        if (margin < 0) return QStringLiteral("A margin cannot be less than 0.");
    if (!page.leavesTextArea())
        return QStringLiteral("The margins leave no room for text on the paper.");
    return std::nullopt;
}

TLetterPageDialog::TLetterPageDialog(const LetterPage& page, QWidget* parent)
    : QDialog(parent), page_(page) {
    setObjectName(QStringLiteral("TLetterPageDialog"));
    setWindowTitle(QStringLiteral("Page Settings"));
    auto* form = new QFormLayout;
    unitBox_ = new QComboBox(this);
    unitBox_->setObjectName(QStringLiteral("UnitBox"));
    for (const LengthUnit unit : kUnits) unitBox_->addItem(unitName(unit), int(unit));
    form->addRow(QStringLiteral("Unit"), unitBox_);
    for (std::size_t i = 0; i < kLengths.size(); ++i) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(kLengths[i].name));
        boxes_[i] = box;
        form->addRow(QLatin1String(kLengths[i].caption), box);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, i](double value) {
            // The unit is read when the change happens, so a value typed after switching units
            // converts from the new unit.
            page_.*kLengths[i].twips = twipsFromLength(value, unit_);
        });
    }
    // The unit comes from the item's data, not its row, so the order of kUnits can change without
    // touching this.
    connect(unitBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setUnit(LengthUnit(unitBox_->itemData(index).toInt())); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(*this));
    showLengths();
}

void TLetterPageDialog::setUnit(LengthUnit unit) {
    unit_ = unit;
    {
        // Blocked so that moving the combo here does not call setUnit again through the connection
        // above, while a call from outside still moves the combo.
        const QSignalBlocker quiet(unitBox_);
        unitBox_->setCurrentIndex(unitBox_->findData(int(unit)));
    }
    showLengths();
}

void TLetterPageDialog::showLengths() {
    for (std::size_t i = 0; i < kLengths.size(); ++i) {
        showTwips(*boxes_[i], page_.*kLengths[i].twips, unit_,
                  kLengths[i].isPaper ? kLeastPaperTwips : 0, kMostPaperTwips);
    }
}

void TLetterPageDialog::accept() {
    // On a problem the dialog stays open and shows why, so the user can go on editing.
    if (const std::optional<QString> problem = pageSettingsProblem(page_)) {
        inform(*problem);
        return;
    }
    QDialog::accept();
}

}  // namespace vm
