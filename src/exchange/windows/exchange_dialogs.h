#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace vm {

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
