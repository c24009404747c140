#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

// Row numbers over the records of a table's current order and query, found
// as they are asked for: rows near the top are walked from the first
// record, rows near the bottom from the last, so showing either end of a
// large file reads only what is shown. Walking moves the table; callers put
// back the record they want current.
class OrderRows {
public:
    explicit OrderRows(xbase::Table& table);

    // Records in the order that pass the query; counted once.
    std::uint32_t size() const { return size_; }
    // The record number of a row (0-based); nothing past the end.
    std::optional<std::uint32_t> recordAt(std::uint32_t row);
    // The row of a record, walking from the top; nothing when the record is
    // not in the order and query.
    std::optional<std::uint32_t> rowOf(std::uint32_t recNo);
    // Rows whose record numbers are known without walking.
    std::size_t known() const { return head_.size() + tail_.size(); }

private:
    // Walks on from the known rows at the top (or bottom), one positioning
    // and then plain steps, until `enough` says so or nothing is left.
    // True when `enough` was met.
    bool walkHead(const std::function<bool()>& enough);
    bool walkTail(const std::function<bool()>& enough);

    xbase::Table& table_;
    std::uint32_t size_ = 0;
    std::vector<std::uint32_t> head_;  // rows 0, 1, 2, ...
    std::vector<std::uint32_t> tail_;  // rows size-1, size-2, ...
};

}  // namespace vm
