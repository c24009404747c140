#pragma once
// The main window's Export command.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Runs the export window over the records the main window shows (its
// table's query and order; `mainFiltered`: a filter of the user's is set).
// Nothing opens without a file or without a record to copy. The caller runs
// it inside a command scope; the table's current record is kept.
void showCopyOut(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                 QWidget* mainWindow);

}  // namespace vm
