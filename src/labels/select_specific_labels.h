#pragma once

#include <QDialog>

#include "labels/label_sheet.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace vm {

class SheetDrawing;

// "Labels Print": the positions of the sheet to print on (a click on the
// drawing turns one on or off), the printer, and how many labels of each
// record. Enter is Ok, Escape Cancel; Ok needs at least one position.
class TSelectSpecificLabels : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        PositionMask mask;
        int copies = 1;
        QString printer;
    };

    // The mask is fitted to the sheet. With presort the copies are not
    // offered.
    TSelectSpecificLabels(const LabelSetup& setup, const Choice& choice,
                          const QStringList& printers, bool presort, QWidget* parent = nullptr);

    Choice choice() const;
    const PositionMask& mask() const { return mask_; }
    void accept() override;

private:
    PositionMask mask_;
    SheetDrawing* drawing_;
    QSpinBox* copies_;
    QComboBox* printer_;
};

}  // namespace vm
