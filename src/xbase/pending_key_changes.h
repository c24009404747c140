#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace xbase {

class IndexFile;

// Key changes of many record writes, gathered per tag while bulk writing
// and applied in key order: consecutive changes then land in the same leaf,
// which is read and written once for all of them instead of once each.
//
// Applying in (key, record number, arrival) order gives the same tree as
// applying in arrival order: whether an entry is in a tag depends only on
// the changes made to that very entry, and those keep their order.
class PendingKeyChanges {
public:
    explicit PendingKeyChanges(std::vector<int> keyLengths);

    void insert(std::size_t tag, std::string_view key, std::uint32_t recNo) {
        add(tag, key, recNo, true);
    }
    void remove(std::size_t tag, std::string_view key, std::uint32_t recNo) {
        add(tag, key, recNo, false);
    }
    // Changes gathered and not yet applied, over every tag.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Applies every gathered change to `file` and forgets them.
    void applyTo(IndexFile& file);

private:
    struct Tag {
        int keyLength = 0;
        std::vector<char> keys;  // keyLength bytes a change, in arrival order
        std::vector<std::uint32_t> recNos;
        std::vector<bool> inserts;
    };
    void add(std::size_t tag, std::string_view key, std::uint32_t recNo, bool insert);

    std::vector<Tag> tags_;
    std::size_t size_ = 0;
};

}  // namespace xbase
