#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/system_tables.h"
#include "xbase/table.h"

namespace vm {

class DataRoot;

// One step of the system index rebuild: the table and the status line shown
// while it runs.
struct SystemReindexStep {
    SystemTable table;
    QString status;
};

// The tables in the order they are rebuilt.
const std::vector<SystemReindexStep>& systemReindexSteps();

struct SystemReindexResult {
    SystemTable table;
    bool rebuilt;
    QString error;  // why not
};

// What the user is told at the end: the tables that could not be rebuilt,
// one a line with the reason; empty when every table was.
QString failedRebuildsMessage(const std::vector<SystemReindexResult>& results);

// Removes the rows marked deleted from one table and leaves its index file
// with the table's one tag, built anew. Any error leaves the table closed and
// is returned as the reason.
SystemReindexResult rebuildSystemTable(const DataRoot& root, SystemTable which,
                                       const xbase::ProgressFn& progress = {});

// Every table in turn; `status` hears each step's status line before it
// runs, `progress` the percentages of each pack and tag build. A table that
// fails does not stop the others.
std::vector<SystemReindexResult> rebuildSystemIndexes(
    const DataRoot& root, const std::function<void(const QString&)>& status = {},
    const xbase::ProgressFn& progress = {});

}  // namespace vm
