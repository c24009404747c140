#include "maintenance/statezip/statezip_entry.h"

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/system_tables.h"
#include "design/surface_dialogs.h"
#include "maintenance/statezip/statezip_dialog.h"
#include "xbase/table.h"

namespace vm {

void showStateZipCheck(const DataRoot& root, xbase::Table* addressTable, bool /*mainFiltered*/,
                       QWidget* mainWindow) {
    if (!addressTable || !addressTable->isOpen()) return;
    if (!checkCszPresent(root)) return;
    addressTable->setQuery("!ISDEL");
    TStateZipCheck dialog(root, *addressTable, mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
