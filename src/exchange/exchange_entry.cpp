/*
 * Dispatches a main-window exchange command once an open address table is confirmed. The two
 * Windows-style imports are shown through runImportDialog. The older-release imports and the
 * export go to their own entry points with the same root, table and window.
 */
#include "exchange/exchange_entry.h"

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/messages.h"
#include "core/shortdate.h"
#include "design/surface_dialogs.h"
#include "exchange/copy_out_entry.h"
#include "exchange/import_older_entry.h"
#include "exchange/windows/ascii_import.h"
#include "exchange/windows/dbf_import.h"
#include "exchange/windows/exchange_dialogs.h"
#include "xbase/table.h"

namespace vm {

namespace {

// Each import dialog is built from the table, the system short date pattern and the settings file,
// centred on the main window, then run by the shared dialog runner.
template <class Dialog>
void runImportDialog(xbase::Table& table, const DataRoot& root, QWidget* mainWindow) {
    Dialog dialog(table, systemShortDatePattern(), root.settingsFile(), mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace

void runExchangeCommand(ExchangeCommand command, const DataRoot& root, xbase::Table* addressTable,
                        bool mainFiltered, QWidget* mainWindow) {
    if (!addressTable || !addressTable->isOpen()) {
        inform(QStringLiteral("You need to have a database file open first"));
        return;
    }
    switch (command) {
        case ExchangeCommand::ImportAscii:
            runImportDialog<TAsciiImport>(*addressTable, root, mainWindow);
            break;
        case ExchangeCommand::ImportDbf:
            runImportDialog<TDBFImport>(*addressTable, root, mainWindow);
            break;
        case ExchangeCommand::ImportOlder1:
            showImportOlder(OlderRelease::V1, root, addressTable, mainWindow);
            break;
        case ExchangeCommand::ImportOlder2:
            showImportOlder(OlderRelease::V2, root, addressTable, mainWindow);
            break;
        case ExchangeCommand::Export:
            showCopyOut(root, addressTable, mainFiltered, mainWindow);
            break;
    }
}

}  // namespace vm
