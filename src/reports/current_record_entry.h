#pragma once
// The Print Current Record command of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Opens the Print Current Record dialog on the current record of
// `addressTable`. Nothing opens without a printer, or without an open table
// standing on a record. The record stays current throughout.
void showPrintCurrentRecord(const DataRoot& root, xbase::Table* addressTable, QWidget* mainWindow);

}  // namespace vm
