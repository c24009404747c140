#pragma once

#include <QString>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace vm {

// How the import windows run the dialogs they open (the file choice, the
// matching): modally, true for Ok. Tests answer in the user's place by
// setting another runner.
using ExchangeDialogRunner = std::function<bool(QDialog&)>;
ExchangeDialogRunner& exchangeDialogRunner();

// How the matching dialogs pop up their field menu: the action chosen, or
// nullptr when the menu is closed without a choice. Tests choose in the
// user's place.
using ExchangeMenuRunner = std::function<QAction*(QMenu&, const QPoint&)>;
ExchangeMenuRunner& exchangeMenuRunner();

// What the open-file dialog offers.
struct OpenFileChoice {
    QString caption;
    QString filters;  // "Text files (*.txt *.csv);;All files (*)"
    QString defaultSuffix;
    QString directory;
};

// The file the user picked through the runner; empty when cancelled.
QString chooseFileToOpen(QWidget* parent, const OpenFileChoice& choice);

}  // namespace vm
