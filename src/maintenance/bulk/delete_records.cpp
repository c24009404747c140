/*
 * Deletes a table's records in one of three scopes. All records goes at once by zap. The other two
 * select record numbers through a query built from the filter text, then flag, mark and commit
 * each record under a bulk-write scope.
 */
#include "maintenance/bulk/delete_records.h"

namespace vm {

DeleteRecordsRun::DeleteRecordsRun(xbase::Table& table, std::string filterText, DeleteScope scope)
    : table_(table), filterText_(std::move(filterText)), scope_(scope) {}

QString DeleteRecordsRun::deletedMessage(std::uint32_t count) {
    return QStringLiteral("Deleted %1 records").arg(count);
}

QString DeleteRecordsRun::rebuildHint() {
    return QStringLiteral(
        "For optimum space usage, please select\r\n[Rebuild Indexes] from the "
        "File menu");
}

std::string DeleteRecordsRun::query() const {
    // An empty filter gives an empty query, which selects every record in either filter scope. For
    // the not-matching scope, "CITY='Oslo'" becomes ".not.(CITY='Oslo')".
    if (filterText_.empty() || scope_ == DeleteScope::MatchingFilter) return filterText_;
    if (scope_ == DeleteScope::NotMatchingFilter) return ".not.(" + filterText_ + ")";
    return {};
}

DeleteResult DeleteRecordsRun::run(const BulkProgressFn& progress) {
    DeleteResult result;
    if (scope_ == DeleteScope::AllRecords) {
        // Counted before zap empties the table; progress gets a single report at 100 percent.
        result.deleted = table_.recordCount();
        table_.zap();
        if (progress) progress({100, result.deleted, result.deleted});
        result.message = deletedMessage(result.deleted);
        return result;
    }
    const std::uint32_t isdel = std::uint32_t(table_.requireField("ISDEL"));
    // false: records already marked deleted are skipped.
    const std::vector<std::uint32_t> records = selectRecords(table_, query(), false);
    BulkWriteScope bulk(table_);
    BulkTicker ticker(std::uint32_t(records.size()), progress);
    for (std::uint32_t recNo : records) {
        table_.go(recNo);
        table_.setLogical(isdel, true);
        table_.deleteRecord();
        table_.commit();
        ++result.deleted;
        ticker.step();
    }
    bulk.end();
    result.message = deletedMessage(result.deleted);
    return result;
}

}  // namespace vm
