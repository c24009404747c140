#include "reports/current_record_entry.h"

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/printer_check.h"
#include "design/surface_dialogs.h"
#include "reports/print_current_record.h"
#include "xbase/table.h"

namespace vm {

void showPrintCurrentRecord(const DataRoot& root, xbase::Table* addressTable, QWidget* mainWindow) {
    if (!checkPrinter()) return;
    if (!addressTable || !addressTable->isOpen() || addressTable->eof()) return;
    TPrintCurrentRecord dialog(*addressTable, root.settingsFile(), mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
