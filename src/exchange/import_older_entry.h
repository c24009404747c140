#pragma once
// The main window's commands "Import from Velmontra 1.x DBF" and "... 2.x DBF".

#include "exchange/older_release.h"

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Runs the import window for the release over the open address file; with
// no file open it only says so. The caller runs it inside a command scope,
// which gives the table its query, order and record back afterwards.
void showImportOlder(OlderRelease release, const DataRoot& root, xbase::Table* addressTable,
                     QWidget* mainWindow);

}  // namespace vm
