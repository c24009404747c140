/*
 * Drives the DBF import dialog over a DbfImportChoice. selectFile opens a table and proposes
 * matches. matchFields lets the user change them in TDBFMatch, with the source's field types
 * limiting what each row offers. startImport opens the table again and hands it to the shared run.
 * After each step the Match and Import buttons follow the state of the choice.
 */
#include "exchange/windows/dbf_import.h"

#include <QFileInfo>

#include "core/messages.h"
#include "design/surface_dialogs.h"
#include "exchange/windows/exchange_dialogs.h"
#include "exchange/windows/match_window.h"

namespace vm {

TDBFImport::TDBFImport(xbase::Table& destination, QString shortDatePattern, QString settingsFile,
                       QWidget* parent)
    : ImportWindow(destination, "DBFFileName", QStringLiteral("Select DBF File"), 1021,
                   shortDatePattern, parent),
      choice_(destination, shortDatePattern),
      settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TDBFImport"));
    setWindowTitle(QStringLiteral("DBF File Import"));
}

void TDBFImport::selectFile() {
    const QString path =
        chooseFileToOpen(this, {QStringLiteral("Select DBF File"),
                                QStringLiteral("DBF Files (*.dbf *.DBF);;All files (*)"),
                                QStringLiteral("prn"), lastDirectory_});
    if (path.isEmpty()) {
        // Cancelled: the table chosen before stays, its matches proposed afresh.
        if (choice_.chosen()) choice_.choose(choice_.path());
    } else {
        lastDirectory_ = QFileInfo(path).absolutePath();
        // On refusal the choice is already empty, and the user sees why().
        if (!choice_.choose(path)) inform(choice_.why());
    }
    setStatus(QString());
    // Import stays disabled after a choice, even with proposals; it is enabled only from
    // matchFields.
    showChoice(choice_.path(), choice_.chosen(), false);
}

void TDBFImport::matchFields() {
    if (!choice_.chosen()) return;
    TDBFMatch match(FieldMatching(choice_.fields(), choice_.matches(), choice_.columnTypes()),
                    QFileInfo(choice_.path()).fileName(), choice_.browseRows(), settingsFile_,
                    this);
    // The matches change only when the dialog is accepted; cancelling keeps the previous ones.
    if (SurfaceDialogs::runner()(match)) choice_.setMatches(match.matches());
    showChoice(choice_.path(), true, choice_.canImport());
}

void TDBFImport::startImport() {
    if (!choice_.canImport()) return;
    std::unique_ptr<ImportSource> source;
    try {
        source = choice_.openSource();
    } catch (const std::exception&) {
        inform(QStringLiteral("Unable to open the file ") + choice_.path());
        return;
    }
    runImport(*source, choice_.matches());
}

}  // namespace vm
