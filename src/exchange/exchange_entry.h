#pragma once
// The import and export commands of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

enum class ExchangeCommand {
    ImportAscii,  // a comma-separated text file or a vCard file
    ImportDbf,    // another dBASE or FoxPro table
};

// Runs the command on the main window's open address table, which the
// import appends to directly, so the window shows the new records as soon
// as it refreshes. Without an open table the user is told and nothing
// happens. The caller runs it inside a command scope, which gives the table
// its record, query and order back afterwards.
void runExchangeCommand(ExchangeCommand command, const DataRoot& root, xbase::Table* addressTable,
                        QWidget* mainWindow);

}  // namespace vm
