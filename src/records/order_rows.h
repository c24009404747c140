#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

class RowCounter;

// Row numbers over the records of a table's current order and query, found
// as they are asked for: rows near the top are walked from the first
// record, rows near the bottom from the last, and rows around a record whose
// row was placed (the current one, say) from that record, so showing any
// part of a large file reads little more than what is shown. Walking moves
// the table; callers put back the record they want current.
//
// On a large file a record's row is first estimated from where its key
// stands in the order's index, and counted exactly a slice at a time by
// settle(), called while the user looks at the estimate.
class OrderRows {
public:
    // Files of more than `countAtOnce` records have rows estimated first
    // (tests lower the default: they cannot afford such files).
    static inline std::uint32_t defaultCountAtOnce = 100000;
    explicit OrderRows(xbase::Table& table, std::uint32_t countAtOnce = defaultCountAtOnce);
    ~OrderRows();

    // Records in the order that pass the query: counted once, or on a large
    // file estimated until settle() has counted them.
    std::uint32_t size() const { return size_; }
    // The record number of a row (0-based); nothing past the end.
    std::optional<std::uint32_t> recordAt(std::uint32_t row);
    // The row of a record; nothing when the record is not in the order and
    // query. A record not yet walked to is placed by one sequential count of
    // the records before it in the order.
    std::optional<std::uint32_t> rowOf(std::uint32_t recNo);
    // Whether the size and every row known are exact (no estimate waits for
    // its count).
    bool settled() const { return !counter_; }
    // Counts on over about `records` records; when the count is done, puts
    // the size and the estimated rows right and returns whether they moved.
    bool settle(std::uint32_t records);

    // Rows whose record numbers are known without walking.
    std::size_t known() const {
        return head_.size() + tail_.size() + before_.size() + after_.size();
    }

private:
    // A run of rows walked from one record: `records[i]` is at
    // firstRow + i (forward) or firstRow - i (backward).
    struct Run {
        std::vector<std::uint32_t>& records;
        bool forward;
        std::uint32_t limit;  // rows the run may hold at the most
    };
    std::optional<std::uint32_t> knownAt(std::uint32_t row) const;
    // Walks the run on from its last record (or from `start` when empty:
    // the first or last record for 0) until `enough` or its limit.
    void walk(const Run& run, std::uint32_t start, const std::function<bool()>& enough);
    std::optional<std::uint32_t> countRowsBefore(std::uint32_t recNo);
    void placeAnchor(std::uint32_t recNo, std::uint32_t row);

    xbase::Table& table_;
    std::uint32_t countAtOnce_;
    std::uint32_t size_ = 0;
    std::vector<std::uint32_t> head_;    // rows 0, 1, 2, ...
    std::vector<std::uint32_t> tail_;    // rows size-1, size-2, ...
    std::uint32_t anchorRow_ = 0;        // after_[0] is at this row
    std::vector<std::uint32_t> after_;   // rows anchor, anchor+1, ...
    std::vector<std::uint32_t> before_;  // rows anchor-1, anchor-2, ...
    std::unique_ptr<RowCounter> counter_;  // counting the anchor's exact row
};

}  // namespace vm
