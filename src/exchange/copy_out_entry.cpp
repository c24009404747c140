#include "exchange/copy_out_entry.h"

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/messages.h"
#include "design/surface_dialogs.h"
#include "exchange/copy_out_dialog.h"
#include "xbase/table.h"

namespace vm {

void showCopyOut(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                 QWidget* mainWindow) {
    if (!addressTable) {
        inform(QStringLiteral("You need to have a database file open first"));
        return;
    }
    if (addressTable->queryCount() == 0) {
        inform(QStringLiteral("No active records for current filter. Nothing to copy"));
        return;
    }
    TCopyOut dialog(*addressTable, mainFiltered, root.dataDir(), mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
