#pragma once
// The Check and Repair State and Zip Codes command of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Checks the open address table's records that are not marked deleted,
// whatever the main window's filter (`mainFiltered` changes nothing here),
// against sysdata/CSZ.DBF. Nothing opens when the file is gone (the user is
// told) or no table is open. The caller runs it inside a command scope,
// which gives the table its query, order and record back.
void showStateZipCheck(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                       QWidget* mainWindow);

}  // namespace vm
