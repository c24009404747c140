/*
 * Opens the Print Letters window for the main window's address table. It first checks for a
 * printer, records and the letters system table, and it returns silently when any is missing. The
 * letters table is held in a local optional, so it lives only as long as the window runs. The
 * designer gets a preview callback that merges the text being edited with the address records.
 */
#include "letters/letters_entry.h"

#include <QApplication>
#include <memory>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/printer_check.h"
#include "core/system_tables.h"
#include "design/preview_records.h"
#include "design/record_scope.h"
#include "design/surface_dialogs.h"
#include "letters/designer/letter_design.h"
#include "letters/letter_editor.h"
#include "letters/letter_preview_form.h"
#include "letters/letters_window.h"
#include "xbase/table.h"

namespace vm {

void showLetters(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                 QWidget* mainWindow) {
    if (!checkPrinter()) return;
    const PrintTableContext context = PrintTableContext::of(addressTable, mainFiltered);
    // The window opens only when records are chosen and the table is not past its last record.
    if (!context.hasRecords() || addressTable->eof()) return;
    std::optional<xbase::Table> letters;
    if (!openSystemTable(root, SystemTable::Letter, letters)) return;
    LetterStore store(*letters);
    // The designer's Preview shows the text being edited with the records'
    // values; its record buttons leave the table where it was.
    const QString settingsFile = root.settingsFile();
    // The callback keeps the table pointer and its own copy of the settings path. Each preview
    // opens its own record scope, so record moves inside it are undone. The preview's parent is
    // the active modal window (the designer) or else the main window.
    auto preview = [addressTable, settingsFile, mainWindow](QTextDocument& copy,
                                                            const LetterPage& page) {
        PrintRecordScope scope(*addressTable);
        TablePreviewRecords records(*addressTable);
        QWidget* designer = QApplication::activeModalWidget();
        previewLetter(copy, page, &records, settingsFile, designer ? designer : mainWindow);
    };
    const std::unique_ptr<LetterEditor> editor = makeLetterDesigner(root, mainWindow, preview);
    TvLLetters window(store, *editor, context, root.settingsFile(), mainWindow);
    centreDialog(&window, mainWindow);
    SurfaceDialogs::runner()(window);
}

}  // namespace vm
