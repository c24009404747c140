#include "letters/letters_entry.h"

#include <memory>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/printer_check.h"
#include "core/system_tables.h"
#include "design/surface_dialogs.h"
#include "letters/letter_editor.h"
#include "letters/letters_window.h"
#include "xbase/table.h"

namespace vm {

void showLetters(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                 QWidget* mainWindow) {
    if (!checkPrinter()) return;
    const PrintTableContext context = PrintTableContext::of(addressTable, mainFiltered);
    if (!context.hasRecords() || addressTable->eof()) return;
    std::optional<xbase::Table> letters;
    if (!openSystemTable(root, SystemTable::Letter, letters)) return;
    LetterStore store(*letters);
    const std::unique_ptr<LetterEditor> editor = makeLetterDesigner(root, mainWindow);
    TvLLetters window(store, *editor, context, root.settingsFile(), mainWindow);
    centreDialog(&window, mainWindow);
    SurfaceDialogs::runner()(window);
}

}  // namespace vm
