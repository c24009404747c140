#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vm {

// Records that share a key: each (hash, record index) is packed into one
// 64-bit word, the index in the low bits, and the words are sorted, so a
// million records with several keys each cost a single sort of plain
// numbers. A run of words with the same high bits is a group; since hashes
// may meet by chance, whoever reads a group checks its members' values.
class KeyGroups {
public:
    explicit KeyGroups(std::size_t recordCount);
    void reserve(std::size_t keys) { words_.reserve(keys); }
    void add(std::uint64_t hash, std::uint32_t index) {
        words_.push_back((hash & ~indexMask_) | index);
    }
    // Calls `group` for each group of two or more different records, its
    // members in ascending index order.
    void forEachGroup(const std::function<void(std::span<const std::uint32_t>)>& group);

private:
    std::vector<std::uint64_t> words_;
    std::uint64_t indexMask_;
};

}  // namespace vm
