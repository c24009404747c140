#include "records/order_rows.h"

#include <algorithm>
#include <exception>

#include "xbase/expression.h"
#include "xbase/table.h"

namespace vm {

OrderRows::OrderRows(xbase::Table& table) : table_(table), size_(table.queryCount()) {}

std::optional<std::uint32_t> OrderRows::knownAt(std::uint32_t row) const {
    if (row < head_.size()) return head_[row];
    const std::uint32_t fromBottom = size_ - 1 - row;
    if (fromBottom < tail_.size()) return tail_[fromBottom];
    if (!after_.empty()) {
        if (row >= anchorRow_ && row - anchorRow_ < after_.size()) return after_[row - anchorRow_];
        if (row < anchorRow_ && anchorRow_ - 1 - row < before_.size()) {
            return before_[anchorRow_ - 1 - row];
        }
    }
    return std::nullopt;
}

void OrderRows::walk(const Run& run, std::uint32_t start, const std::function<bool()>& enough) {
    if (run.records.size() >= run.limit) return;
    if (!run.records.empty()) start = run.records.back();
    if (start == 0) {
        run.forward ? table_.first() : table_.last();
    } else {
        table_.go(start);
        run.forward ? table_.next() : table_.prior();
    }
    while (!table_.eof() && !(!run.forward && table_.bof()) && run.records.size() < run.limit) {
        run.records.push_back(table_.recNo());
        if (enough()) return;
        run.forward ? table_.next() : table_.prior();
    }
}

std::optional<std::uint32_t> OrderRows::recordAt(std::uint32_t row) {
    if (row >= size_) return std::nullopt;
    if (auto known = knownAt(row)) return known;

    // Walk on from the nearest known row.
    const std::uint32_t fromBottom = size_ - 1 - row;
    std::uint64_t best = row >= head_.size() ? row - head_.size() : UINT64_MAX;
    int from = 0;  // 0 head, 1 tail, 2 after the anchor, 3 before it
    if (fromBottom >= tail_.size() && fromBottom - tail_.size() < best) {
        best = fromBottom - tail_.size();
        from = 1;
    }
    if (!after_.empty()) {
        const std::uint64_t high = std::uint64_t(anchorRow_) + after_.size();
        const std::uint64_t low = anchorRow_ - before_.size();  // first row known below
        if (row >= high && row - high < best) {
            best = row - high;
            from = 2;
        } else if (row < low && low - 1 - row < best) {
            best = low - 1 - row;
            from = 3;
        }
    }
    switch (from) {
        case 0:
            walk({head_, true, size_}, 0, [&] { return row < head_.size(); });
            break;
        case 1:
            walk({tail_, false, size_}, 0, [&] { return fromBottom < tail_.size(); });
            break;
        case 2:
            walk({after_, true, size_ - anchorRow_}, 0,
                 [&] { return row < anchorRow_ + after_.size(); });
            break;
        default:
            walk({before_, false, anchorRow_}, after_.front(),
                 [&] { return anchorRow_ - before_.size() <= row; });
            break;
    }
    return knownAt(row);  // nothing when the count and the walk disagree
}

std::optional<std::uint32_t> OrderRows::rowOf(std::uint32_t recNo) {
    for (std::uint32_t row = 0; row < head_.size(); ++row) {
        if (head_[row] == recNo) return row;
    }
    for (std::uint32_t i = 0; i < tail_.size(); ++i) {
        if (tail_[i] == recNo) return size_ - 1 - i;
    }
    for (std::uint32_t i = 0; i < after_.size(); ++i) {
        if (after_[i] == recNo) return anchorRow_ + i;
    }
    for (std::uint32_t i = 0; i < before_.size(); ++i) {
        if (before_[i] == recNo) return anchorRow_ - 1 - i;
    }
    // A record near the top (the first, most often) is found by a short walk.
    constexpr std::size_t kShortWalk = 64;
    std::optional<std::uint32_t> found;
    auto atRecord = [&](std::size_t stopAfter) {
        return [&, stopAfter] {
            if (head_.back() == recNo) found = static_cast<std::uint32_t>(head_.size() - 1);
            return found.has_value() || head_.size() >= stopAfter;
        };
    };
    walk({head_, true, size_}, 0, atRecord(kShortWalk));
    if (found) return found;
    if (auto row = countRowsBefore(recNo)) {
        anchorRow_ = *row;
        after_ = {recNo};
        before_.clear();
        return row;
    }
    // No key to count with: walk on from the top.
    walk({head_, true, size_}, 0, atRecord(size_));
    return found;
}

std::optional<std::uint32_t> OrderRows::countRowsBefore(std::uint32_t recNo) {
    const int order = table_.order();
    const std::vector<xbase::TagInfo> tags = table_.tags();
    if (order < 1 || order > static_cast<int>(tags.size())) return std::nullopt;
    try {
        const xbase::TagInfo& tag = tags[static_cast<std::size_t>(order - 1)];
        const auto keyLength = static_cast<std::size_t>(tag.keyLength);
        const xbase::Expression key =
            xbase::Expression::compile(tag.expression, table_.layout(), table_.codePage());
        std::optional<xbase::Expression> query;
        if (!table_.query().empty()) {
            query = xbase::Expression::compile(table_.query(), table_.layout(), table_.codePage());
        }
        const xbase::EvalSettings settings{table_.exact()};
        // Keys as the tag holds them: cut or padded to the key length.
        auto keyOf = [&](const xbase::RecordView& record) {
            std::string bytes = key.evaluateKey(record);
            bytes.resize(keyLength, tag.trailByte);
            return bytes;
        };
        auto passes = [&](const xbase::RecordView& record) {
            if (!table_.showDeleted() && record.data[0] == '*') return false;
            return !query || query->evaluateLogical(record, settings);
        };

        table_.go(recNo);
        if (table_.eof() || !passes(table_.view())) return std::nullopt;
        const std::string wanted = keyOf(table_.view());
        std::uint32_t before = 0;
        table_.scan([&](const xbase::RecordView& record) {
            if (!passes(record)) return true;
            const int compared = keyOf(record).compare(wanted);
            if (compared < 0 || (compared == 0 && record.recNo < recNo)) ++before;
            return true;
        });
        if (before >= size_) return std::nullopt;
        return before;
    } catch (const std::exception&) {
        return std::nullopt;  // walking will do
    }
}

}  // namespace vm
