#include "order_walker.h"

#include <algorithm>
#include <optional>

namespace xbase {

namespace {

// The smallest key above every key that starts with `prefix`, if any.
std::optional<std::string> successorOf(std::string prefix) {
    while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
    if (prefix.empty()) return std::nullopt;
    prefix.back() = static_cast<char>(prefix.back() + 1);
    return prefix;
}

}  // namespace

OrderWalker::OrderWalker(IndexFile& file, std::size_t tag)
    : cursor_(file.cursor(tag)),
      keyLength_(static_cast<std::size_t>(file.tag(tag).keyLength)),
      descending_(file.tag(tag).descending) {}

void OrderWalker::setScope(std::string low, std::string high) {
    low_ = std::move(low);
    high_ = std::move(high);
}

bool OrderWalker::belowLow(std::string_view key) const {
    return !low_.empty() && key.substr(0, low_.size()) < low_;
}

bool OrderWalker::aboveHigh(std::string_view key) const {
    return !high_.empty() && key.substr(0, high_.size()) > high_;
}

std::uint32_t OrderWalker::settleForward(const Accept& accept) {
    for (bool on = cursor_.valid(); on; on = cursor_.next()) {
        if (aboveHigh(cursor_.key())) return 0;
        if (belowLow(cursor_.key())) continue;
        if (accept(cursor_.recNo())) return cursor_.recNo();
    }
    return 0;
}

std::uint32_t OrderWalker::settleBackward(const Accept& accept) {
    for (bool on = cursor_.valid(); on; on = cursor_.prior()) {
        if (belowLow(cursor_.key())) return 0;
        if (aboveHigh(cursor_.key())) continue;
        if (accept(cursor_.recNo())) return cursor_.recNo();
    }
    return 0;
}

bool OrderWalker::standAtOrBelow(const std::string& prefix) {
    const std::optional<std::string> above = successorOf(prefix);
    if (above && cursor_.seek(*above)) return cursor_.prior();
    return cursor_.last();
}

// The tree keeps its keys ascending whatever the tag's direction; a
// descending walk takes the same steps the other way round.

std::uint32_t OrderWalker::first(const Accept& accept) {
    return descending_ ? highest(accept) : lowest(accept);
}

std::uint32_t OrderWalker::last(const Accept& accept) {
    return descending_ ? lowest(accept) : highest(accept);
}

std::uint32_t OrderWalker::next(std::string_view key, std::uint32_t recNo, const Accept& accept) {
    return descending_ ? before(key, recNo, accept) : after(key, recNo, accept);
}

std::uint32_t OrderWalker::prior(std::string_view key, std::uint32_t recNo, const Accept& accept) {
    return descending_ ? after(key, recNo, accept) : before(key, recNo, accept);
}

std::uint32_t OrderWalker::nextFromCursor(const Accept& accept) {
    if (descending_) {
        cursor_.prior();
        return settleBackward(accept);
    }
    cursor_.next();
    return settleForward(accept);
}

std::uint32_t OrderWalker::priorFromCursor(const Accept& accept) {
    if (descending_) {
        cursor_.next();
        return settleForward(accept);
    }
    cursor_.prior();
    return settleBackward(accept);
}

OrderWalker::SeekResult OrderWalker::seek(std::string_view key, bool exact, bool soft,
                                          const Accept& accept) {
    std::string wanted(key.substr(0, keyLength_));
    if (exact) wanted.resize(keyLength_, ' ');
    return descending_ ? seekDown(wanted, soft, accept) : seekUp(wanted, soft, accept);
}

std::uint32_t OrderWalker::lowest(const Accept& accept) {
    if (low_.empty()) {
        cursor_.first();
    } else {
        cursor_.seek(low_);
    }
    return settleForward(accept);
}

std::uint32_t OrderWalker::highest(const Accept& accept) {
    if (high_.empty()) {
        cursor_.last();
    } else {
        standAtOrBelow(high_);
    }
    return settleBackward(accept);
}

bool OrderWalker::standOn(std::string_view key, std::uint32_t recNo) {
    if (cursor_.valid() && cursor_.recNo() == recNo && cursor_.key() == key) return true;
    if (cursor_.seekEntry(key, recNo)) return true;
    // The record is not in the tag (yet): stand on the first entry after
    // where it would be.
    if (!cursor_.seek(key)) return false;
    while (cursor_.valid() && cursor_.key() == key && cursor_.recNo() < recNo) cursor_.next();
    return false;
}

std::uint32_t OrderWalker::after(std::string_view key, std::uint32_t recNo, const Accept& accept) {
    if (standOn(key, recNo)) {
        cursor_.next();
    } else if (!cursor_.valid()) {
        return 0;
    }
    return settleForward(accept);
}

std::uint32_t OrderWalker::before(std::string_view key, std::uint32_t recNo, const Accept& accept) {
    if (standOn(key, recNo)) {
        cursor_.prior();
    } else if (cursor_.valid()) {
        cursor_.prior();
    } else {
        cursor_.last();
    }
    return settleBackward(accept);
}

OrderWalker::SeekResult OrderWalker::seekUp(const std::string& wanted, bool soft,
                                            const Accept& accept) {
    SeekResult result;
    cursor_.seek(std::max<std::string_view>(wanted, low_));
    const std::uint32_t landed = settleForward(accept);
    if (landed == 0) return result;
    result.found = cursor_.key().substr(0, wanted.size()) == wanted;
    if (result.found || soft) result.recNo = landed;
    return result;
}

// Walking down, the last entry that starts with `wanted` comes first.
OrderWalker::SeekResult OrderWalker::seekDown(const std::string& wanted, bool soft,
                                              const Accept& accept) {
    SeekResult result;
    standAtOrBelow(aboveHigh(wanted) ? high_ : wanted);
    const std::uint32_t landed = settleBackward(accept);
    if (landed == 0) return result;
    result.found = cursor_.key().substr(0, wanted.size()) == wanted;
    if (result.found || soft) result.recNo = landed;
    return result;
}

}  // namespace xbase
