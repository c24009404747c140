/*
 * Groups record indexes by shared key. Each 64-bit word holds a key in its high bits and an index
 * in the low bits.
 */
#include "maintenance/dup_key_groups.h"

#include <algorithm>

namespace vm {

KeyGroups::KeyGroups(std::size_t recordCount) {
    // Uses the fewest index bits (1 to 40) whose range covers recordCount; for example, 1000
    // records gives 10 bits and a mask of 0x3FF.
    int bits = 1;
    while (bits < 40 && (std::uint64_t{1} << bits) < recordCount) ++bits;
    indexMask_ = (std::uint64_t{1} << bits) - 1;
}

void KeyGroups::forEachGroup(const std::function<void(std::span<const std::uint32_t>)>& group) {
    std::sort(words_.begin(), words_.end());
    std::vector<std::uint32_t> members;
    std::size_t i = 0;
    while (i < words_.size()) {
        const std::uint64_t key = words_[i] & ~indexMask_;
        members.clear();
        for (; i < words_.size() && (words_[i] & ~indexMask_) == key; ++i) {
            const auto index = static_cast<std::uint32_t>(words_[i] & indexMask_);
            if (members.empty() || members.back() != index) members.push_back(index);
        }
        // Only keys with two or more distinct indexes form a group. The words are freed
        // afterwards, so a second call finds nothing.
        if (members.size() > 1) group(members);
    }
    words_.clear();
    words_.shrink_to_fit();
}

}  // namespace vm
