#pragma once
// What the stores of label setups, envelope layouts and report layouts do
// alike with a row of their system table and the layout file it names: a
// row reaches the file whole or not at all, a deleted row takes its file
// (unless another row still names it), and a clone has its own copy.

#include <cstdint>
#include <functional>
#include <optional>

#include "layout/layout_files.h"

namespace xbase {
class Table;
}

namespace vm {

// Calls `visit` with the record number of each row not deleted, in the
// table's order; the table is back on its row afterwards.
void forEachLiveRow(xbase::Table& table, const std::function<void(std::uint32_t recNo)>& visit);

// Appends a row (no recNo) or goes to one, lets `write` fill it and
// commits; a failure leaves the table as it was and says why, naming
// `what` ("label setup").
StoreOutcome writeLayoutRow(xbase::Table& table, std::optional<std::uint32_t> recNo,
                            const std::function<void(xbase::Table&)>& write, const QString& what);

// Deletes the row, then the layout file its BINARY field names, unless a
// row left still names the same file.
StoreOutcome removeLayoutRow(xbase::Table& table, std::uint32_t recNo, const LayoutFiles& files,
                             const QString& what);

// A byte copy of `layoutFile` under a new name, which `layoutFile` then
// holds, and the row `writeRow` appends for it; refused with
// `missingMessage` when the file is missing. A row that cannot be written
// takes its copy with it.
StoreOutcome cloneLayoutRow(const LayoutFiles& files, QString& layoutFile,
                            const std::function<StoreOutcome()>& writeRow,
                            const QString& missingMessage);

}  // namespace vm
