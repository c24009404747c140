/*
 * Helpers the settings dialogs share. showTwips sets a QDoubleSpinBox up for a length unit and
 * shows a twips value in it. okCancelButtons builds the Ok and Cancel row, wired to accept and
 * reject the dialog.
 */
#include "letters/designer/length_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace vm {

namespace {

// The arrow step for each unit: 20 twips, an eighth of an inch or one point; Centimetre, and any
// other value, steps by 0.1.
double stepOf(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Twips:
            return 20;
        case LengthUnit::Inch:
            return 0.125;
        case LengthUnit::Point:
            return 1;
        case LengthUnit::Centimetre:
            break;
    }
    return 0.1;
}

}  // namespace

void showTwips(QDoubleSpinBox& box, int twips, LengthUnit unit, int leastTwips, int mostTwips) {
    // setRange and setValue can both emit valueChanged; blocking keeps listeners from turning a
    // half-configured value back into twips.
    const QSignalBlocker quiet(&box);
    box.setDecimals(unitDecimals(unit));
    box.setSingleStep(stepOf(unit));
    // The range is set before the value, so the value is not clamped to the previous unit's range.
    box.setRange(lengthFromTwips(leastTwips, unit), lengthFromTwips(mostTwips, unit));
    box.setSuffix(QLatin1Char(' ') + unitName(unit));
    box.setValue(lengthFromTwips(twips, unit));
}

QDialogButtonBox* okCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // The object names let the buttons be found by name.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace vm
