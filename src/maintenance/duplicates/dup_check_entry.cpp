/*
 * Opens the duplicate check modally for the address table. It loads the nickname table from the
 * application directory and the global tag id from the settings file.
 */
#include "maintenance/duplicates/dup_check_entry.h"

#include <QCoreApplication>
#include <optional>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/settings.h"
#include "design/surface_dialogs.h"
#include "maintenance/duplicates/dup_check_dialog.h"
#include "maintenance/duplicates/dup_nicknames.h"
#include "xbase/table.h"

namespace vm {

void showDupCheck(const DataRoot& root, xbase::Table* addressTable, bool /*mainFiltered*/,
                  QWidget* mainWindow) {
    if (!addressTable) return;
    // A failed load passes null, so the similar check runs without short forms. The optional is
    // declared before the dialog, so it outlives it.
    const std::optional<NicknameTable> nicknames =
        NicknameTable::load(nicknameTablePath(QCoreApplication::applicationDirPath()));
    const QString tagId = Settings(root.settingsFile()).storedGlobalTagId();
    TDupCheck dialog(*addressTable, nicknames ? &*nicknames : nullptr, tagId, mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
