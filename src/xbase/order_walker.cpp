#include "order_walker.h"

#include <algorithm>
#include <optional>

namespace xbase {

OrderWalker::OrderWalker(IndexFile& file, std::size_t tag)
    : cursor_(file.cursor(tag)), keyLength_(static_cast<std::size_t>(file.tag(tag).keyLength)) {}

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

std::uint32_t OrderWalker::first(const Accept& accept) {
    if (low_.empty()) {
        cursor_.first();
    } else {
        cursor_.seek(low_);
    }
    return settleForward(accept);
}

namespace {

// The smallest key above every key that starts with `prefix`, if any.
std::optional<std::string> successorOf(std::string prefix) {
    while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
    if (prefix.empty()) return std::nullopt;
    prefix.back() = static_cast<char>(prefix.back() + 1);
    return prefix;
}

}  // namespace

std::uint32_t OrderWalker::last(const Accept& accept) {
    const std::optional<std::string> after = high_.empty() ? std::nullopt : successorOf(high_);
    if (after && cursor_.seek(*after)) {
        cursor_.prior();
    } else {
        cursor_.last();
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

std::uint32_t OrderWalker::next(std::string_view key, std::uint32_t recNo, const Accept& accept) {
    if (standOn(key, recNo)) {
        cursor_.next();
    } else if (!cursor_.valid()) {
        return 0;
    }
    return settleForward(accept);
}

std::uint32_t OrderWalker::prior(std::string_view key, std::uint32_t recNo, const Accept& accept) {
    if (standOn(key, recNo)) {
        cursor_.prior();
    } else if (cursor_.valid()) {
        cursor_.prior();
    } else {
        cursor_.last();
    }
    return settleBackward(accept);
}

std::uint32_t OrderWalker::nextFromCursor(const Accept& accept) {
    cursor_.next();
    return settleForward(accept);
}

std::uint32_t OrderWalker::priorFromCursor(const Accept& accept) {
    cursor_.prior();
    return settleBackward(accept);
}

OrderWalker::SeekResult OrderWalker::seek(std::string_view key, bool exact, bool soft,
                                          const Accept& accept) {
    std::string wanted(key.substr(0, keyLength_));
    if (exact) wanted.resize(keyLength_, ' ');
    SeekResult result;
    cursor_.seek(std::max<std::string_view>(wanted, low_));
    const std::uint32_t landed = settleForward(accept);
    if (landed == 0) return result;
    result.found = cursor_.key().substr(0, wanted.size()) == wanted;
    if (result.found || soft) result.recNo = landed;
    return result;
}

}  // namespace xbase
