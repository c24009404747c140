/*
 * Dispatches each Utilities command to the function that shows its window, handing the main
 * window's filter over in the form each one takes. The ZIP count, state and ZIP check, duplicate
 * check and case conversion get only whether a filter is set, while deleting and
 * search-and-replace get the user's expression as a standard string. changesSelection tells the
 * caller which commands need the filter applied again afterwards.
 */
#include "maintenance/maintenance_entry.h"

#include "maintenance/bulk/case_convert_window.h"
#include "maintenance/bulk/delete_records_window.h"
#include "maintenance/bulk/replace_window.h"
#include "maintenance/bulk/zip_count_window.h"
#include "maintenance/duplicates/dup_check_entry.h"
#include "maintenance/statezip/statezip_entry.h"

namespace vm {

void runMaintenanceCommand(MaintenanceCommand command, const DataRoot& root,
                           xbase::Table* addressTable, const MainFilter& filter,
                           QWidget* mainWindow) {
    switch (command) {
        case MaintenanceCommand::CountZipCodes:
            return showCountZipCodes(root, addressTable, filter.isSet, mainWindow);
        case MaintenanceCommand::CheckStateZip:
            return showStateZipCheck(root, addressTable, filter.isSet, mainWindow);
        case MaintenanceCommand::CheckDuplicates:
            return showDupCheck(root, addressTable, filter.isSet, mainWindow);
        case MaintenanceCommand::ConvertCase:
            return showConvertCase(root, addressTable, filter.isSet, mainWindow);
        case MaintenanceCommand::DeleteRecords:
            return showDeleteRecords(root, addressTable, filter.expression.toStdString(),
                                     mainWindow);
        case MaintenanceCommand::SearchAndReplace:
            return showSearchAndReplace(root, addressTable, filter.expression.toStdString(),
                                        mainWindow);
    }
}

// Counting ZIP codes only reads records, so it alone leaves the filter's matches as they were.
bool changesSelection(MaintenanceCommand command) {
    switch (command) {
        case MaintenanceCommand::CountZipCodes:
            return false;
        case MaintenanceCommand::CheckStateZip:
        case MaintenanceCommand::CheckDuplicates:
        case MaintenanceCommand::ConvertCase:
        case MaintenanceCommand::DeleteRecords:
        case MaintenanceCommand::SearchAndReplace:
            return true;
    }
    // Reached only for a value outside the listed enumerators, which is then treated as one that
    // may change the selection.
    return true;
}

}  // namespace vm
