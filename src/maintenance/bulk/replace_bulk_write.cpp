/*
 * Helpers the bulk runs share. selectRecords collects record numbers in one scan, and
 * BulkWriteScope switches the table's bulk writing on for its lifetime. BulkTicker turns steps
 * into percent reports and reads the cancel flag.
 */
#include "maintenance/bulk/replace_bulk_write.h"

#include <cmath>
#include <optional>

#include "xbase/expression.h"

namespace vm {

std::vector<std::uint32_t> selectRecords(
    xbase::Table& table, std::string_view query, bool withMarkedDeleted,
    const std::function<bool(const xbase::RecordView&)>& keep) {
    std::optional<xbase::Expression> condition;
    if (!query.empty()) {
        condition = xbase::Expression::compile(query, table.layout(), table.codePage());
    }
    xbase::EvalSettings settings;
    settings.exact = table.exact();
    std::vector<std::uint32_t> chosen;
    table.scan([&](const xbase::RecordView& record) {
        // A '*' in the first byte is the xBase deletion mark; every branch returns true.
        if (!withMarkedDeleted && record.data[0] == '*') return true;
        if (condition && !condition->evaluateLogical(record, settings)) return true;
        if (keep && !keep(record)) return true;
        chosen.push_back(record.recNo);
        return true;
    });
    return chosen;
}

BulkWriteScope::BulkWriteScope(xbase::Table& table) : table_(table) {
    table_.setBulkWrite(true);
}

BulkWriteScope::~BulkWriteScope() {
    if (ended_) return;
    try {
        table_.setBulkWrite(false);
    } catch (...) {
        // The run is ending on an error of its own, which is the one told.
    }
}

// ended_ is set first, so a throw from here is not followed by a second attempt in the destructor.
void BulkWriteScope::end() {
    ended_ = true;
    table_.setBulkWrite(false);
}

bool BulkTicker::step() {
    ++done_;
    if (progress_) {
        const int percent =
            total_ == 0 ? 100 : int(std::lround(double(done_) / double(total_) * 100.0));
        if (percent != lastPercent_) {
            lastPercent_ = percent;
            progress_({percent, done_, total_});
        }
    }
    return !(cancel_ && cancel_->load());
}

}  // namespace vm
