#pragma once
// The Utilities commands of the main window.

#include <QString>

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

enum class MaintenanceCommand {
    CountZipCodes,
    CheckStateZip,
    CheckDuplicates,
    ConvertCase,
    DeleteRecords,
    SearchAndReplace,
};

// What the main window's filter is when a command starts.
struct MainFilter {
    bool isSet = false;
    QString expression;  // the user's filter alone, without the exclusion of deleted records
};

// Runs the command's window over the main window's open address table.
// The caller runs it inside a command scope, which gives the table its
// record, query and order back afterwards, and re-applies the filter when
// `changesSelection` says the command may have changed which records match.
void runMaintenanceCommand(MaintenanceCommand command, const DataRoot& root,
                           xbase::Table* addressTable, const MainFilter& filter,
                           QWidget* mainWindow);

// Whether the command can add, delete or rewrite records so that the
// filter's matches change.
bool changesSelection(MaintenanceCommand command);

}  // namespace vm
