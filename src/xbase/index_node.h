#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cdx_node.h"

namespace xbase::cdx {

// One change to a tag: the entry (key, record number) is to be there, or not.
struct KeyChange {
    std::string_view key;
    std::uint32_t recNo = 0;
    bool insert = true;
};

// One node of an open index held decoded for navigation and upkeep. Keys sit
// side by side in one string (each the tag's key length), so a search or an
// insert touches one block of memory. A leaf keeps count of the bytes its
// keys take once compressed, so whether it still fits one page is known
// without encoding it.
struct Node {
    Node(std::uint32_t offset, bool leaf, int keyLength, char trailByte);
    static Node decode(std::uint32_t offset, const char* page, int keyLength, char trailByte);
    void encode(char* page) const;

    bool isLeaf() const { return (attributes & kLeaf) != 0; }
    bool isRoot() const { return (attributes & kRoot) != 0; }
    std::size_t size() const { return recNos.size(); }
    std::string_view key(std::size_t i) const {
        return std::string_view(keys).substr(i * std::size_t(keyLength), std::size_t(keyLength));
    }
    std::string_view lastKey() const { return key(size() - 1); }
    // Whether the entries fit in one page.
    bool fits() const;
    // A leaf's bytes once encoded, past its header.
    std::size_t leafBytes() const;

    // `child` is ignored in a leaf.
    void insert(std::size_t i, std::string_view key, std::uint32_t recNo, std::uint32_t child = 0);
    void erase(std::size_t i);
    // Interior nodes: the greatest entry of child i changed.
    void setEntry(std::size_t i, std::string_view key, std::uint32_t recNo);
    // Takes entries [from, to) of `source`, another node of the same kind
    // and key.
    void assignRange(const Node& source, std::size_t from, std::size_t to);
    // A leaf's entries replaced wholesale.
    void assignEntries(std::string keys, std::vector<std::uint32_t> recNos);
    // Keeps the first `count` entries.
    void truncate(std::size_t count);
    // An emptied interior root becomes an empty leaf root.
    void becomeEmptyLeaf();

    // Where to cut an overfull node so that every part fits: the first
    // index of each part after the first. `fillLeft` keeps the left part as
    // full as possible (keys arriving in order at the end); otherwise the
    // cut balances the two halves.
    std::vector<std::size_t> cuts(bool fillLeft) const;

    std::uint32_t offset;
    std::uint16_t attributes;
    std::uint32_t left = kNone;
    std::uint32_t right = kNone;
    int keyLength;
    char trailByte;
    std::string keys;
    std::vector<std::uint32_t> recNos;
    std::vector<std::uint32_t> children;  // interior nodes only
    // Leaves: compressed key bytes, and the greatest record number.
    std::size_t storedBytes = 0;
    std::uint32_t maxRecNo = 0;

    // Kept by the page cache.
    bool dirty = false;
    bool changed = false;  // entries changed since read or written
    std::uint64_t lastUse = 0;
    std::size_t charged = 0;

private:
    std::size_t stored(std::string_view previous, std::string_view key) const;
    void recount();
    std::vector<std::size_t> leafCuts(bool fillLeft) const;
    std::vector<std::size_t> interiorCuts(bool fillLeft) const;
};

}  // namespace xbase::cdx
