#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

enum class ExportFormat {
    Csv,    // RFC 4180 text in UTF-8, a header row of the field names
    Dbf,    // a new table with the chosen fields and its memo file, no index
    VCard,  // vCard 3.0, the fields the vCard mapping knows
};

struct ExportOptions {
    ExportFormat format = ExportFormat::Csv;
    // Field names; empty for exportFieldsFor()'s choice.
    std::vector<std::string> fields;
};

// The fields exported when none are chosen. From an address file: its
// twenty fields of names, address, phones, date and comments, and the memo
// for a DBF or vCard (a DBF also keeps the whole structure, ISDEL and TAG
// empty);
// from another table, all of its fields.
std::vector<std::string> exportFieldsFor(const xbase::Table& source, ExportFormat format);

struct ExportResult {
    std::uint32_t written = 0;
    bool cancelled = false;  // the target was left as it was before
};

// Writes the records a table shows (those its query and Deleted switch let
// through, in its current order) to a new file. The file is written beside
// the target under a temporary name and put in place only when complete, so
// an old file of that name stays whole until then, and a cancelled or failed
// export leaves it as it was. The table's current record is kept.
class ExportRun {
public:
    // Refuses (ExchangeError) a target that is the source table itself or
    // one of its files, a DBF target without the .DBF extension, and fields
    // the table lacks; nothing is written then.
    ExportRun(xbase::Table& source, std::filesystem::path target, ExportOptions options = {});

    using ProgressFn = std::function<void(int percent, std::uint32_t written)>;
    // Throws ExchangeError or the engine's error when the export fails.
    ExportResult run(const ProgressFn& progress = {});
    void requestCancel() { cancel_ = true; }

private:
    template <typename WriteRecord>
    bool forEachShownRecord(const ProgressFn& progress, std::uint32_t& written,
                            const WriteRecord& write);
    ExportResult writeText(const ProgressFn& progress);
    ExportResult writeDbf(const ProgressFn& progress);

    xbase::Table& source_;
    std::filesystem::path target_;
    ExportOptions options_;
    std::vector<std::size_t> fields_;  // indexes in the source
    std::atomic<bool> cancel_ = false;
};

}  // namespace vm
