#include "pending_key_changes.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "index_file.h"
#include "index_node.h"

namespace xbase {

PendingKeyChanges::PendingKeyChanges(std::vector<int> keyLengths) {
    tags_.resize(keyLengths.size());
    for (std::size_t i = 0; i < keyLengths.size(); ++i) tags_[i].keyLength = keyLengths[i];
}

void PendingKeyChanges::add(std::size_t tag, std::string_view key, std::uint32_t recNo,
                            bool insert) {
    Tag& t = tags_[tag];
    t.keys.insert(t.keys.end(), key.begin(), key.end());
    t.recNos.push_back(recNo);
    t.inserts.push_back(insert);
    ++size_;
}

void PendingKeyChanges::applyTo(IndexFile& file) {
    for (std::size_t tag = 0; tag < tags_.size(); ++tag) {
        Tag& t = tags_[tag];
        const std::size_t n = t.recNos.size();
        if (n == 0) continue;
        const auto length = static_cast<std::size_t>(t.keyLength);
        auto keyOf = [&](std::uint32_t i) {
            return std::string_view(t.keys.data() + std::size_t(i) * length, length);
        };
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        // Stable: changes to one entry keep their arrival order.
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int c = std::memcmp(t.keys.data() + std::size_t(a) * length,
                                      t.keys.data() + std::size_t(b) * length, length);
            return c != 0 ? c < 0 : t.recNos[a] < t.recNos[b];
        });
        // Of the changes to one entry, the last decides whether it is there.
        std::vector<cdx::KeyChange> changes;
        changes.reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t i = order[k];
            if (k + 1 < n && t.recNos[order[k + 1]] == t.recNos[i] &&
                keyOf(order[k + 1]) == keyOf(i)) {
                continue;
            }
            changes.push_back({keyOf(i), t.recNos[i], t.inserts[i]});
        }
        file.apply(tag, changes);
        t.keys.clear();
        t.recNos.clear();
        t.inserts.clear();
    }
    size_ = 0;
}

}  // namespace xbase
