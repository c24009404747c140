#include "record_cache.h"

#include <algorithm>
#include <cstring>

namespace xbase {

RecordCache::RecordCache(std::uint32_t recordLength, std::size_t windowBytes, std::size_t slots)
    : recordLength_(std::max<std::uint32_t>(1, recordLength)),
      perWindow_(static_cast<std::uint32_t>(std::max<std::size_t>(1, windowBytes / recordLength_))),
      slots_(std::max<std::size_t>(1, slots)) {}

std::size_t RecordCache::placeOf(std::uint32_t n) const {
    if (n == 0) return kNowhere;
    const std::size_t s = slotOf(n);
    const Slot& slot = slots_[s];
    if (slot.first == 0 || n < slot.first || n - slot.first >= slot.count) return kNowhere;
    return (s * perWindow_ + (n - slot.first)) * std::size_t(recordLength_);
}

const char* RecordCache::find(std::uint32_t n) const {
    const std::size_t place = placeOf(n);
    return place == kNowhere ? nullptr : bytes_.data() + place;
}

const char* RecordCache::load(std::uint32_t n, std::uint32_t last, const Reader& read) {
    if (n == 0 || n > last) return nullptr;
    if (bytes_.empty()) bytes_.resize(slots_.size() * perWindow_ * std::size_t(recordLength_));
    const std::size_t s = slotOf(n);
    const std::uint32_t first = (n - 1) / perWindow_ * perWindow_ + 1;
    slots_[s] = {};  // empty while the read may throw
    const std::uint32_t got = read(first, std::min(perWindow_, last - first + 1),
                                   bytes_.data() + s * perWindow_ * std::size_t(recordLength_));
    slots_[s] = {first, got};
    return find(n);
}

void RecordCache::update(std::uint32_t n, const char* data) {
    const std::size_t place = placeOf(n);
    if (place != kNowhere) std::memcpy(bytes_.data() + place, data, recordLength_);
}

void RecordCache::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
}

}  // namespace xbase
