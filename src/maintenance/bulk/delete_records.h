#pragma once
// Deletes all records, those matching the user's filter or those not
// matching it.

#include <QString>
#include <string>

#include "maintenance/bulk/replace_bulk_write.h"

namespace vm {

enum class DeleteScope { AllRecords, MatchingFilter, NotMatchingFilter };

struct DeleteResult {
    std::uint32_t deleted = 0;
    // "Deleted N records".
    QString message;
};

// Each deleted record gets ISDEL set and the table's deletion mark; records
// flagged in ISDEL count in every scope. All records empties the file at
// once. Without a filter text every scope takes every record. Records
// already marked deleted are left as they are and not counted again.
class DeleteRecordsRun {
public:
    // `filterText` is the user's filter expression without the exclusion of
    // ISDEL records; empty when there is none.
    DeleteRecordsRun(xbase::Table& table, std::string filterText, DeleteScope scope);
    DeleteResult run(const BulkProgressFn& progress = {});

    static QString deletedMessage(std::uint32_t count);
    // Shown after the count: the space stays in the file until a rebuild.
    static QString rebuildHint();

private:
    std::string query() const;

    xbase::Table& table_;
    std::string filterText_;
    DeleteScope scope_;
};

}  // namespace vm
