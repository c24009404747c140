#include "core/order_rows.h"

#include "xbase/table.h"

namespace vm {

OrderRows::OrderRows(xbase::Table& table) : table_(table), size_(table.queryCount()) {}

bool OrderRows::extendHead() {
    if (head_.size() + tail_.size() >= size_) return false;
    if (head_.empty()) {
        table_.first();
    } else {
        table_.go(head_.back());
        table_.next();
    }
    if (table_.eof()) return false;
    head_.push_back(table_.recNo());
    return true;
}

bool OrderRows::extendTail() {
    if (head_.size() + tail_.size() >= size_) return false;
    if (tail_.empty()) {
        table_.last();
    } else {
        table_.go(tail_.back());
        table_.prior();
    }
    if (table_.eof() || table_.bof()) return false;
    tail_.push_back(table_.recNo());
    return true;
}

std::optional<std::uint32_t> OrderRows::recordAt(std::uint32_t row) {
    if (row >= size_) return std::nullopt;
    if (row < head_.size()) return head_[row];
    const std::uint32_t fromBottom = size_ - 1 - row;
    if (fromBottom < tail_.size()) return tail_[fromBottom];
    // Walk from the nearer end of what is still unknown.
    const bool fromTop = row - head_.size() <= fromBottom - tail_.size();
    if (fromTop) {
        while (row >= head_.size()) {
            if (!extendHead()) return std::nullopt;
        }
        return head_[row];
    }
    while (fromBottom >= tail_.size()) {
        if (!extendTail()) return std::nullopt;
    }
    return tail_[fromBottom];
}

std::optional<std::uint32_t> OrderRows::rowOf(std::uint32_t recNo) {
    for (std::uint32_t row = 0; row < head_.size(); ++row) {
        if (head_[row] == recNo) return row;
    }
    for (std::uint32_t i = 0; i < tail_.size(); ++i) {
        if (tail_[i] == recNo) return size_ - 1 - i;
    }
    while (extendHead()) {
        if (head_.back() == recNo) return static_cast<std::uint32_t>(head_.size() - 1);
    }
    return std::nullopt;
}

}  // namespace vm
