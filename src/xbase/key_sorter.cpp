#include "key_sorter.h"

#include <algorithm>
#include <cstring>

namespace xbase {

KeySorter::KeySorter(int keyLength, std::size_t expectedCount)
    : keyLength_(keyLength), stride_(static_cast<std::size_t>(keyLength) + 4) {
    entries_.resize(expectedCount * stride_);
    order_.reserve(expectedCount);
}

char* KeySorter::add(std::uint32_t recNo) {
    const std::size_t at = used_;
    if (at + stride_ > entries_.size())
        entries_.resize(std::max(entries_.size() * 2, at + stride_ * 1024));
    used_ += stride_;
    char* p = entries_.data() + at + keyLength_;
    p[0] = static_cast<char>(recNo >> 24);
    p[1] = static_cast<char>(recNo >> 16);
    p[2] = static_cast<char>(recNo >> 8);
    p[3] = static_cast<char>(recNo);
    order_.push_back({0, static_cast<std::uint32_t>(order_.size())});
    return entries_.data() + at;
}

void KeySorter::fillPrefix(Slot& slot) const {
    const auto* p =
        reinterpret_cast<const unsigned char*>(entries_.data() + std::size_t(slot.index) * stride_);
    std::uint64_t v = 0;
    const std::size_t n = std::min<std::size_t>(8, stride_);
    for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | (i < n ? p[i] : 0);
    slot.prefix = v;
}

void KeySorter::sort() {
    for (Slot& s : order_) fillPrefix(s);
    const char* base = entries_.data();
    const std::size_t stride = stride_;
    std::sort(order_.begin(), order_.end(), [base, stride](const Slot& a, const Slot& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (stride <= 8) return false;
        return std::memcmp(base + std::size_t(a.index) * stride + 8,
                           base + std::size_t(b.index) * stride + 8, stride - 8) < 0;
    });
}

std::uint32_t KeySorter::recNo(std::size_t i) const {
    const auto* p = reinterpret_cast<const unsigned char*>(
        entries_.data() + std::size_t(order_[i].index) * stride_ + keyLength_);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::size_t KeySorter::memoryBytes() const {
    return entries_.size() + order_.capacity() * sizeof(Slot);
}

}  // namespace xbase
