#pragma once
// The Dial Phone 1 and Dial Phone 2 commands of the main window.

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DataRoot;

// Which of the record's numbers a command dials.
enum class PhoneLine { Phone1, Phone2 };

// Opens the Dial Phone Number window with the current record's PHONE
// (Phone1) or PHONE2 (Phone2); with no record standing the number is empty.
void showDialer(const DataRoot& root, xbase::Table* addressTable, PhoneLine line,
                QWidget* mainWindow);

}  // namespace vm
