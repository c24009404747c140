#include "exchange/windows/exchange_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace vm {

ExchangeDialogRunner& exchangeDialogRunner() {
    static ExchangeDialogRunner runner = [](QDialog& dialog) {
        return dialog.exec() == QDialog::Accepted;
    };
    return runner;
}

QString chooseFileToOpen(QWidget* parent, const OpenFileChoice& choice) {
    // The dialog may change the process's directory on some platforms; the
    // address file's paths are relative to nothing, but put it back anyway.
    const QString directoryBefore = QDir::currentPath();
    QFileDialog dialog(parent, choice.caption, choice.directory, choice.filters);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    const bool chosen = exchangeDialogRunner()(dialog) && !dialog.selectedFiles().isEmpty();
    QDir::setCurrent(directoryBefore);
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

}  // namespace vm

#include <QMenu>

namespace vm {

ExchangeMenuRunner& exchangeMenuRunner() {
    static ExchangeMenuRunner runner = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    return runner;
}

}  // namespace vm
