#pragma once

class QWidget;

namespace vm {

// Places a dialog before it is shown: centred over the main window, or on
// the screen when the dialog is the main window or the main window is
// maximized.
void centreDialog(QWidget* dialog, const QWidget* mainWindow);

// The hourglass for the whole application while it exists.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace vm
