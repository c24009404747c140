#include "core/order_rows.h"

#include "xbase/table.h"

namespace vm {

OrderRows::OrderRows(xbase::Table& table) : table_(table), size_(table.queryCount()) {}

bool OrderRows::walkHead(const std::function<bool()>& enough) {
    if (known() >= size_) return false;
    if (head_.empty()) {
        table_.first();
    } else {
        table_.go(head_.back());
        table_.next();
    }
    for (; !table_.eof() && known() < size_; table_.next()) {
        head_.push_back(table_.recNo());
        if (enough()) return true;
    }
    return false;
}

bool OrderRows::walkTail(const std::function<bool()>& enough) {
    if (known() >= size_) return false;
    if (tail_.empty()) {
        table_.last();
    } else {
        table_.go(tail_.back());
        table_.prior();
    }
    for (; !table_.eof() && !table_.bof() && known() < size_; table_.prior()) {
        tail_.push_back(table_.recNo());
        if (enough()) return true;
    }
    return false;
}

std::optional<std::uint32_t> OrderRows::recordAt(std::uint32_t row) {
    if (row >= size_) return std::nullopt;
    const std::uint32_t fromBottom = size_ - 1 - row;
    if (row >= head_.size() && fromBottom >= tail_.size()) {
        // Walk from the nearer end of what is still unknown.
        if (row - head_.size() <= fromBottom - tail_.size()) {
            walkHead([&] { return row < head_.size(); });
        } else {
            walkTail([&] { return fromBottom < tail_.size(); });
        }
    }
    if (row < head_.size()) return head_[row];
    if (fromBottom < tail_.size()) return tail_[fromBottom];
    return std::nullopt;  // the count and the walk disagree
}

std::optional<std::uint32_t> OrderRows::rowOf(std::uint32_t recNo) {
    for (std::uint32_t row = 0; row < head_.size(); ++row) {
        if (head_[row] == recNo) return row;
    }
    for (std::uint32_t i = 0; i < tail_.size(); ++i) {
        if (tail_[i] == recNo) return size_ - 1 - i;
    }
    if (walkHead([&] { return head_.back() == recNo; })) {
        return static_cast<std::uint32_t>(head_.size() - 1);
    }
    return std::nullopt;
}

}  // namespace vm
