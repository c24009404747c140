#pragma once
// The Labels command of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Opens the Print Labels window over the label setups of the data root; the
// design window previews labels with the records of `addressTable` (may be
// null) and moves through them, and labels print for its records: all, the
// main window's filter (`mainFiltered`: one is set) or the current one. The
// caller runs it inside a command scope, which gives the table its record
// back afterwards.
void showLabelSetups(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                     QWidget* mainWindow);

}  // namespace vm
