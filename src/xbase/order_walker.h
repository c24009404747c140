#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "index_file.h"

namespace xbase {

// Walks one tag of an index in key order, within an optional scope, landing
// only on records the caller accepts (query, Deleted switch). A descending
// tag is walked from its greatest key down: "next" goes to smaller keys.
class OrderWalker {
public:
    using Accept = std::function<bool(std::uint32_t recNo)>;

    OrderWalker(IndexFile& file, std::size_t tag);

    // Keys outside [low, high], each bound compared over its own length, are
    // left out; an empty bound leaves that end open.
    void setScope(std::string low, std::string high);
    void clearScope() { setScope({}, {}); }
    const std::string& scopeLow() const { return low_; }
    const std::string& scopeHigh() const { return high_; }

    // Each returns the record landed on, 0 when there is none.
    std::uint32_t first(const Accept& accept);
    std::uint32_t last(const Accept& accept);
    // From the record with this key and number.
    std::uint32_t next(std::string_view key, std::uint32_t recNo, const Accept& accept);
    std::uint32_t prior(std::string_view key, std::uint32_t recNo, const Accept& accept);
    // From the entry the cursor stands on (the record last landed on, when
    // nothing was written since), without looking it up again.
    std::uint32_t nextFromCursor(const Accept& accept);
    std::uint32_t priorFromCursor(const Accept& accept);
    // The record of the entry the cursor stands on; 0 for none.
    std::uint32_t cursorRecNo() const { return cursor_.valid() ? cursor_.recNo() : 0; }

    struct SeekResult {
        std::uint32_t recNo = 0;  // where the cursor stands; 0 at the end
        bool found = false;
    };
    // Exact off: the first key in the walk that starts with `key`; Exact on:
    // the whole key (blank padded). A miss with `soft` lands on the key that
    // follows in the walk (the next greater one, or smaller when descending),
    // else at the end.
    SeekResult seek(std::string_view key, bool exact, bool soft, const Accept& accept);

private:
    // The same moves in the tree's own (ascending) order.
    std::uint32_t lowest(const Accept& accept);
    std::uint32_t highest(const Accept& accept);
    std::uint32_t after(std::string_view key, std::uint32_t recNo, const Accept& accept);
    std::uint32_t before(std::string_view key, std::uint32_t recNo, const Accept& accept);
    SeekResult seekUp(const std::string& wanted, bool soft, const Accept& accept);
    SeekResult seekDown(const std::string& wanted, bool soft, const Accept& accept);

    bool belowLow(std::string_view key) const;
    bool aboveHigh(std::string_view key) const;
    // Moves forward (or back) from the cursor's entry to the first accepted
    // one inside the scope.
    std::uint32_t settleForward(const Accept& accept);
    std::uint32_t settleBackward(const Accept& accept);
    // Stands on the last entry whose key, over prefix.size() bytes, is not
    // greater than `prefix`; false when there is none.
    bool standAtOrBelow(const std::string& prefix);
    bool standOn(std::string_view key, std::uint32_t recNo);

    TagCursor cursor_;
    std::size_t keyLength_;
    bool descending_;
    std::string low_, high_;
};

}  // namespace xbase
