#include "maintenance/duplicates/dup_key_groups.h"

#include <algorithm>

namespace vm {

KeyGroups::KeyGroups(std::size_t recordCount) {
    int bits = 1;
    while (bits < 40 && (std::uint64_t{1} << bits) < recordCount) ++bits;
    indexMask_ = (std::uint64_t{1} << bits) - 1;
}

namespace {

// Sorts by the top 16 bits first (one counting pass and one scatter), then
// each of the 65,536 buckets on its own: small sorts that stay in the
// cache, some three times faster than one sort of millions of words.
void bucketSort(std::vector<std::uint64_t>& words) {
    if (words.size() < 65536) return std::sort(words.begin(), words.end());
    std::vector<std::size_t> start(65537, 0);
    for (const std::uint64_t w : words) ++start[(w >> 48) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::vector<std::uint64_t> sorted(words.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const std::uint64_t w : words) sorted[next[w >> 48]++] = w;
    for (std::size_t b = 0; b + 1 < start.size(); ++b) {
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(start[b]),
                  sorted.begin() + static_cast<std::ptrdiff_t>(start[b + 1]));
    }
    words.swap(sorted);
}

}  // namespace

void KeyGroups::forEachGroup(const std::function<void(std::span<const std::uint32_t>)>& group) {
    bucketSort(words_);
    std::vector<std::uint32_t> members;
    std::size_t i = 0;
    while (i < words_.size()) {
        const std::uint64_t key = words_[i] & ~indexMask_;
        members.clear();
        for (; i < words_.size() && (words_[i] & ~indexMask_) == key; ++i) {
            const auto index = static_cast<std::uint32_t>(words_[i] & indexMask_);
            if (members.empty() || members.back() != index) members.push_back(index);
        }
        if (members.size() > 1) group(members);
    }
    words_.clear();
    words_.shrink_to_fit();
}

}  // namespace vm
