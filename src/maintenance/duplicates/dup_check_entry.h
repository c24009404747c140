#pragma once
// The Check && Repair Duplicates command of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Opens Check and Repair Duplicates over `addressTable`. The check covers
// every record not deleted, whatever the main window's filter
// (`mainFiltered` changes nothing), and leaves the table's query and order
// as they were. The caller runs it inside a command scope, which gives the
// table its record back afterwards.
void showDupCheck(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                  QWidget* mainWindow);

}  // namespace vm
