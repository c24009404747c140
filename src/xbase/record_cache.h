#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace xbase {

// Copies of a table's records, held in windows of consecutive records. Each
// window has one slot it can go in (its number modulo the slot count), so a
// lookup is a division and a compare; a window read later into the same
// slot takes its place.
class RecordCache {
public:
    // Reads up to `count` records from record `first` on into `out`;
    // returns how many whole records it got.
    using Reader =
        std::function<std::uint32_t(std::uint32_t first, std::uint32_t count, char* out)>;

    RecordCache(std::uint32_t recordLength, std::size_t windowBytes, std::size_t slots);

    // Record n's bytes when a window holds them, else null.
    const char* find(std::uint32_t n) const;
    // Reads the window that holds record n (records up to `last` at most)
    // and returns n's bytes; null when the reader stopped short of n.
    const char* load(std::uint32_t n, std::uint32_t last, const Reader& read);
    // Keeps a held copy of record n the same as the record written.
    void update(std::uint32_t n, const char* data);
    void clear();

private:
    struct Slot {
        std::uint32_t first = 0;  // 0 while the slot is empty
        std::uint32_t count = 0;
    };
    static constexpr std::size_t kNowhere = ~std::size_t(0);
    std::size_t slotOf(std::uint32_t n) const { return ((n - 1) / perWindow_) % slots_.size(); }
    // Where in bytes_ record n is held; kNowhere when it is not.
    std::size_t placeOf(std::uint32_t n) const;

    std::uint32_t recordLength_;
    std::uint32_t perWindow_;
    std::vector<Slot> slots_;
    std::vector<char> bytes_;  // taken at the first load
};

}  // namespace xbase
