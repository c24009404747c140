#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "core/command_scope.h"
#include "filters/filter_query.h"

class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class TAddressQueryForm;
class TTagAllRecords;

// The main window's filter commands, apart from its menus so they can be
// run without one. Each leaves the table's query set from the filter; the
// window then updates its buttons and status.

// How a dialog is shown: exec() unless a test answers in the user's place.
using QueryFormRunner = std::function<int(TAddressQueryForm&)>;
using TagAllRunner = std::function<int(TTagAllRecords&)>;

// Set Filter (the window beeps instead while a record is being edited):
// the dialog starts from the filter's values; Ok keeps its boxes, Cancel
// puts the values from before back. The filter is applied either way and
// the table goes to its first record. Returns the number of matches, 0 when no filter remains.
std::uint32_t setFilterCommand(AddressFilter& filter, xbase::Table& table,
                               const QString& globalTagId, QWidget* mainWindow,
                               const QueryFormRunner& run = {});

// Clear Filter: no values, the query "!ISDEL", the first record.
void clearFilterCommand(AddressFilter& filter, xbase::Table& table);

// Restore Filter with the file chosen in its dialog: the file's values
// replace the filter's and are applied to the table when one is open, which
// goes to its first record.
// False (and the filter unchanged) when the file is refused or unreadable.
bool restoreFilterCommand(AddressFilter& filter, xbase::Table* table, const QString& globalTagId,
                          const QString& chosen);

// Tag All Filter Matches: asks, then tags every record of the query in the
// tagging dialog while the window is suspended, and goes to the first
// record. False when the user said No.
bool tagAllFilterMatches(xbase::Table& table, const QString& globalTagId, const CommandHooks& hooks,
                         QWidget* mainWindow, const TagAllRunner& run = {});

}  // namespace vm
