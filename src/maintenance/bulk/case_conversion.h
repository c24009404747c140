#pragma once
// Rewrites chosen text fields of address records in upper case, lower case
// or with each word's first letter capitalised.

#include <QString>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/bulk/replace_bulk_write.h"

namespace vm {

enum class CaseMode { Upper, Capitalized, Lower };

// Only the letters a-z and A-Z change; accented letters and every other
// character stay as they are. Capitalized lowers the whole value, then
// raises a letter that starts the value or follows a blank (a hyphen, an
// apostrophe or a period does not start a word).
std::string convertCase(std::string_view utf8, CaseMode mode);

// A field the window offers, in the order fields are converted.
struct CaseField {
    const char* name;
    const char* caption;
};
const std::vector<CaseField>& caseFields();

// Which records: the current one only (even outside the filter), every
// record not flagged in ISDEL, or those passing the main window's query.
enum class CaseScope { CurrentRecord, AllRecords, MatchingFilter };

struct CaseResult {
    std::uint32_t converted = 0;
    bool cancelled = false;
};

// One conversion over the main window's address table. The records are
// chosen before the first is written, so a record that leaves the filter
// or moves in the current order when converted is still visited once.
// The table's query, order and current record are as before afterwards.
class CaseConversion {
public:
    CaseConversion(xbase::Table& table, std::vector<std::string> fields, CaseMode mode,
                   CaseScope scope);
    CaseResult run(const BulkProgressFn& progress = {});
    // Stops after the record being converted; those converted so far stay.
    void requestCancel() { cancel_ = true; }

private:
    std::vector<std::uint32_t> chosenRecords();

    xbase::Table& table_;
    std::vector<std::size_t> fields_;
    CaseMode mode_;
    CaseScope scope_;
    std::atomic<bool> cancel_ = false;
};

}  // namespace vm
