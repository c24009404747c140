#pragma once

class QTableWidget;
class QWidget;

namespace vm {

// The read-only list of the layout windows: one "Description" column, whole
// rows selected one at a time.
QTableWidget* makeDescriptionGrid(const char* objectName, QWidget* parent);

}  // namespace vm
