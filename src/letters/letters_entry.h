#pragma once
// The Letters command of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Opens the Print Letters window over the letters of the data root, for
// the records of `addressTable`: all, the main window's filter
// (`mainFiltered`: one is set) or the current one. Nothing opens without a
// printer or without records. The caller runs it inside a command scope,
// which gives the table its record back afterwards.
void showLetters(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                 QWidget* mainWindow);

}  // namespace vm
