#pragma once
// What the bulk editing tools (case conversion, search and replace, delete
// records) share: the record numbers a run will touch, taken before its first
// write, and the engine's bulk write for the writes themselves.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "xbase/record_view.h"
#include "xbase/table.h"

namespace vm {

// Where a bulk run stands, for a progress bar and a status line.
struct BulkProgress {
    int percent = 0;
    std::uint32_t done = 0;
    std::uint32_t total = 0;
};
using BulkProgressFn = std::function<void(const BulkProgress&)>;

// The numbers of the records, in physical order, that pass `query` (empty:
// every record) and `keep` (when given), leaving out records marked deleted
// unless `withMarkedDeleted`. Taken by one sequential read, so writing a
// record afterwards (which may move it in the order or out of the query)
// changes neither which records a run visits nor how often.
std::vector<std::uint32_t> selectRecords(
    xbase::Table& table, std::string_view query, bool withMarkedDeleted,
    const std::function<bool(const xbase::RecordView&)>& keep = {});

// Gathers committed records in memory and writes them (with their tag
// changes) in large pieces; ends bulk writing however the run ends. end()
// writes what is gathered and may throw.
class BulkWriteScope {
public:
    explicit BulkWriteScope(xbase::Table& table);
    ~BulkWriteScope();
    BulkWriteScope(const BulkWriteScope&) = delete;
    BulkWriteScope& operator=(const BulkWriteScope&) = delete;
    void end();

private:
    xbase::Table& table_;
    bool ended_ = false;
};

// Reports progress when the whole percent changes, and tells whether a
// cancel was asked for.
class BulkTicker {
public:
    BulkTicker(std::uint32_t total, const BulkProgressFn& progress,
               const std::atomic<bool>* cancel = nullptr)
        : total_(total), progress_(progress), cancel_(cancel) {}
    // One more record done; false when the run should stop.
    bool step();
    std::uint32_t done() const { return done_; }

private:
    std::uint32_t total_;
    const BulkProgressFn& progress_;
    const std::atomic<bool>* cancel_;
    std::uint32_t done_ = 0;
    int lastPercent_ = -1;
};

}  // namespace vm
