#pragma once
// Pieces the letter designer's settings dialogs share: a spin box showing a
// length kept in twips, and the Ok and Cancel row.

#include "letters/designer/length_units.h"

class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;

namespace vm {

// Shows `twips` in `unit`, from `leastTwips` to `mostTwips`, without
// telling the box's listeners: the value is shown again from the twips
// kept, so changing the unit loses nothing.
void showTwips(QDoubleSpinBox& box, int twips, LengthUnit unit, int leastTwips, int mostTwips);

// "Ok" (OKButton) accepting and "Cancel" (CancelButton) rejecting `dialog`.
QDialogButtonBox* okCancelButtons(QDialog& dialog);

}  // namespace vm
