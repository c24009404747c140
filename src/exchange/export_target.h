#pragma once

#include <filesystem>

namespace xbase {
class Table;
}

namespace vm {

enum class ExportFormat;

// Refuses (ExchangeError) a target the export must not write: the source
// table's own file, memo or index under any name, or a name that differs
// from the source's only in letter case in the same folder (replacing it
// would remove the source's memo and index, which are found in any letter
// case); for a DBF, a name without the .DBF extension.
void checkExportTarget(const xbase::Table& source, const std::filesystem::path& target,
                       ExportFormat format);

// A new table written in a folder of its own beside the target, then put in
// place of the target with its memo file. Putting it in place removes the
// old table first, then the old index and memo files in every letter case,
// then renames the new memo file and, last, the new table into place: a
// kill at any moment leaves the old table whole or gone, the new one whole
// or not there, and never a table beside another table's memo or index.
class StagedTable {
public:
    explicit StagedTable(std::filesystem::path target);
    ~StagedTable();
    StagedTable(const StagedTable&) = delete;
    StagedTable& operator=(const StagedTable&) = delete;

    // Where to create the new table.
    const std::filesystem::path& path() const { return staged_; }
    // The new table must be closed.
    void install();

private:
    std::filesystem::path target_, folder_, staged_;
    bool installed_ = false;
};

}  // namespace vm
