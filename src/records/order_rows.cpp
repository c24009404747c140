#include "records/order_rows.h"

#include <algorithm>
#include <exception>

#include "xbase/expression.h"
#include "xbase/index_key.h"
#include "xbase/table.h"

namespace vm {

// Counts the records that pass the query and, for one record of the order,
// those among them whose key (then record number) comes first: its row. A
// slice at a time, so a large file can be counted while the user works.
class RowCounter {
public:
    // recNo 0 counts the matches only. Nothing when the order has no key to
    // compare by or the record does not pass the query.
    static std::unique_ptr<RowCounter> start(xbase::Table& table, std::uint32_t recNo) {
        auto counter = std::unique_ptr<RowCounter>(new RowCounter(table, recNo));
        return counter->prepare() ? std::move(counter) : nullptr;
    }

    std::uint32_t recNo() const { return recNo_; }
    std::uint32_t matches() const { return matches_; }
    std::uint32_t before() const { return before_; }
    // Counts on over up to `records` records; whether the count is done.
    bool step(std::uint32_t records) {
        const std::uint32_t last = table_.recordCount();
        const std::uint32_t end = last - next_ + 1 > records ? next_ + records - 1 : last;
        for (; next_ <= end; ++next_) {
            table_.go(next_);
            const xbase::RecordView record = table_.view();
            if (!passes(record)) continue;
            ++matches_;
            if (recNo_ == 0) continue;
            const int compared = keyOf(record).compare(wanted_);
            if (compared < 0 || (compared == 0 && record.recNo < recNo_)) ++before_;
        }
        return next_ > last;
    }

private:
    RowCounter(xbase::Table& table, std::uint32_t recNo) : table_(table), recNo_(recNo) {}

    bool prepare() {
        try {
            if (!table_.query().empty()) {
                query_.emplace(xbase::Expression::compile(table_.query(), table_.layout(),
                                                          table_.codePage()));
            }
            settings_ = xbase::EvalSettings{table_.exact()};
            if (recNo_ == 0) return true;
            const int order = table_.order();
            const std::vector<xbase::TagInfo> tags = table_.tags();
            if (order < 1 || order > static_cast<int>(tags.size())) return false;
            key_.emplace(tags[static_cast<std::size_t>(order - 1)].expression, table_.layout(),
                         table_.codePage());
            table_.go(recNo_);
            if (table_.eof() || !passes(table_.view())) return false;
            wanted_ = keyOf(table_.view());
            return true;
        } catch (const std::exception&) {
            return false;  // walking will do
        }
    }
    // Keys as the tag holds them (numbers and dates as their sortable bytes).
    std::string keyOf(const xbase::RecordView& record) const { return key_->build(record); }
    bool passes(const xbase::RecordView& record) const {
        if (!table_.showDeleted() && record.data[0] == '*') return false;
        return !query_ || query_->evaluateLogical(record, settings_);
    }

    xbase::Table& table_;
    std::uint32_t recNo_;
    std::optional<xbase::KeyBuilder> key_;
    std::optional<xbase::Expression> query_;
    xbase::EvalSettings settings_{};
    std::string wanted_;
    std::uint32_t next_ = 1;
    std::uint32_t matches_ = 0;
    std::uint32_t before_ = 0;
};

OrderRows::OrderRows(xbase::Table& table, std::uint32_t countAtOnce)
    : table_(table), countAtOnce_(countAtOnce) {
    if (auto counted = table.countedMatches()) {
        size_ = *counted;
    } else if (table.recordCount() > countAtOnce_ && (counter_ = RowCounter::start(table, 0))) {
        size_ = table.recordCount();  // until counted: as if every record matched
    } else {
        size_ = table.queryCount();
    }
}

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
    // A large file: placed at once where its key stands in the index, the
    // exact row counted later by settle().
    if (table_.recordCount() > countAtOnce_ && size_ > 0) {
        std::unique_ptr<RowCounter> counter = RowCounter::start(table_, recNo);
        counter_.reset();
        table_.go(recNo);
        std::optional<double> position;
        try {
            position = table_.orderPosition();
        } catch (const std::exception&) {
        }  // counted at once instead
        if (counter && position) {
            // Clear of the rows walked from either end, which are exact.
            const double estimate = *position * double(size_ - 1);
            const auto low = static_cast<std::uint32_t>(std::min<std::size_t>(head_.size(), size_ - 1));
            const auto high = static_cast<std::uint32_t>(size_ - 1 - std::min<std::size_t>(tail_.size(), size_ - 1 - low));
            const auto row = std::clamp(static_cast<std::uint32_t>(estimate + 0.5), low, high);
            placeAnchor(recNo, row);
            counter_ = std::move(counter);
            return row;
        }
    }
    if (auto row = countRowsBefore(recNo)) {
        placeAnchor(recNo, *row);
        return row;
    }
    // No key to count with: walk on from the top.
    walk({head_, true, size_}, 0, atRecord(size_));
    return found;
}

OrderRows::~OrderRows() = default;

std::optional<std::uint32_t> OrderRows::countRowsBefore(std::uint32_t recNo) {
    std::unique_ptr<RowCounter> counter = RowCounter::start(table_, recNo);
    if (!counter) return std::nullopt;
    counter->step(table_.recordCount());
    if (counter->before() >= size_) return std::nullopt;
    return counter->before();
}

void OrderRows::placeAnchor(std::uint32_t recNo, std::uint32_t row) {
    anchorRow_ = row;
    after_ = {recNo};
    before_.clear();
}

bool OrderRows::settle(std::uint32_t records) {
    if (!counter_) return false;
    std::unique_ptr<RowCounter> counter;
    try {
        if (!counter_->step(records)) return false;
        counter = std::move(counter_);
    } catch (const std::exception&) {
        counter_.reset();  // the estimates stay
        return false;
    }
    const std::uint32_t oldSize = size_, oldAnchor = anchorRow_;
    size_ = counter->matches();
    if (head_.size() > size_) head_.resize(size_);
    if (tail_.size() > size_) tail_.resize(size_);
    const bool anchored = !after_.empty() && after_.front() == counter->recNo();
    if (anchored && counter->before() < size_) {
        // The runs walked from the anchor keep their records, moved with it.
        anchorRow_ = counter->before();
        if (before_.size() > anchorRow_) before_.resize(anchorRow_);
        if (after_.size() > size_ - anchorRow_) after_.resize(size_ - anchorRow_);
    } else if (!after_.empty() && anchorRow_ >= size_) {
        after_.clear();  // no longer a row
        before_.clear();
    }
    return size_ != oldSize || anchorRow_ != oldAnchor;
}

}  // namespace vm
