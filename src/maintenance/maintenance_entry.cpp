#include "maintenance/maintenance_entry.h"

#include "maintenance/case_convert_window.h"
#include "maintenance/delete_records_window.h"
#include "maintenance/dup_check_entry.h"
#include "maintenance/replace_window.h"
#include "maintenance/statezip_entry.h"
#include "maintenance/zip_count_window.h"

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
    return true;
}

}  // namespace vm
