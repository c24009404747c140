#include "exchange/import_older_entry.h"

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/messages.h"
#include "core/shortdate.h"
#include "design/surface_dialogs.h"
#include "exchange/import_older_dialog.h"
#include "xbase/table.h"

namespace vm {

void showImportOlder(OlderRelease release, const DataRoot& root, xbase::Table* addressTable,
                     QWidget* mainWindow) {
    if (!addressTable) {
        inform(QStringLiteral("You need to have a database file open first"));
        return;
    }
    // The import appends to the whole file, whatever the user's filter;
    // the command scope puts the filter back.
    addressTable->setQuery("");
    TImportOlder dialog(release, *addressTable, systemShortDatePattern(), root.dataDir(),
                        mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
