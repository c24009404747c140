#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace xbase {

// Gathers the (key, record number) entries of one tag and sorts them by key,
// equal keys by record number, for a bulk build.
class KeySorter {
public:
    explicit KeySorter(int keyLength, std::size_t expectedCount = 0);

    // Room for one entry's key (keyLength bytes) for this record number.
    char* add(std::uint32_t recNo);
    void sort();

    std::size_t size() const { return order_.size(); }
    int keyLength() const { return keyLength_; }
    // The i-th entry in sorted order (valid after sort()).
    std::string_view key(std::size_t i) const {
        return {entries_.data() + std::size_t(order_[i].index) * stride_,
                static_cast<std::size_t>(keyLength_)};
    }
    std::uint32_t recNo(std::size_t i) const;
    std::size_t memoryBytes() const;
    // Bytes one more entry costs.
    static std::size_t bytesPerEntry(int keyLength) { return keyLength + 4 + sizeof(Slot); }

private:
    // The first eight bytes of an entry as a big-endian number, so most
    // comparisons end on one integer compare.
    struct Slot {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    void fillPrefix(Slot& slot) const;

    int keyLength_;
    std::size_t stride_;         // key bytes followed by the record number, big-endian
    std::vector<char> entries_;  // grown by doubling; used_ bytes hold entries
    std::size_t used_ = 0;
    std::vector<Slot> order_;
};

}  // namespace xbase
