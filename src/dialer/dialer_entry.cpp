#include "dialer/dialer_entry.h"

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/field_text.h"
#include "design/surface_dialogs.h"
#include "dialer/dialer_dialog.h"
#include "xbase/table.h"

namespace vm {

void showDialer(const DataRoot& root, xbase::Table* addressTable, PhoneLine line,
                QWidget* mainWindow) {
    QString number;
    if (addressTable && addressTable->isOpen() && !addressTable->eof()) {
        number = fieldText(*addressTable, line == PhoneLine::Phone1 ? "PHONE" : "PHONE2");
    }
    TVLDialer dialog(root.settingsFile(), number, mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
