#pragma once
// The import and export commands of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

enum class ExchangeCommand {
    ImportAscii,   // a comma-separated text file or a vCard file
    ImportDbf,     // another dBASE or FoxPro table
    ImportOlder1,  // an address file of release 1.x, matched by its fixed fields
    ImportOlder2,  // the same for release 2.x
    Export,        // the records the main window shows, to DBF, text or vCard
};

// Runs the command on the main window's open address table, which the
// imports append to directly, so the window shows the new records as soon
// as it refreshes; the export reads the records the table shows
// (`mainFiltered`: a filter of the user's is set). Without an open table
// the user is told and nothing happens. The caller runs it inside a command
// scope, which gives the table its record, query and order back afterwards.
void runExchangeCommand(ExchangeCommand command, const DataRoot& root, xbase::Table* addressTable,
                        bool mainFiltered, QWidget* mainWindow);

}  // namespace vm
