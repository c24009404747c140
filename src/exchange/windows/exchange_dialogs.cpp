/*
 * Holds two things the import dialogs share: a menu runner that can be replaced, which shows the
 * menu at the given point by default, and an open-file helper. The helper runs a single-file Qt
 * dialog through SurfaceDialogs::runner() and returns the chosen path.
 */
#include "exchange/windows/exchange_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>

#include "design/surface_dialogs.h"

namespace vm {

ExchangeMenuRunner& exchangeMenuRunner() {
    // A function-local static built on the first call; assigning through the returned reference
    // replaces it for every later call.
    static ExchangeMenuRunner runner = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    return runner;
}

QString chooseFileToOpen(QWidget* parent, const OpenFileChoice& choice) {
    // The current directory is the user's; whatever the dialog does with
    // it, it is the same afterwards.
    const QString directoryBefore = QDir::currentPath();
    QFileDialog dialog(parent, choice.caption, choice.directory, choice.filters);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    // A dialog accepted with nothing selected counts as cancelled.
    const bool chosen = SurfaceDialogs::runner()(dialog) && !dialog.selectedFiles().isEmpty();
    // Restored whether a file was chosen or not.
    QDir::setCurrent(directoryBefore);
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

}  // namespace vm
