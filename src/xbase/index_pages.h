#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "file_io.h"
#include "index_node.h"

namespace xbase::cdx {

// The nodes of one index file, decoded on first use and kept with a dirty
// flag until written back. Every offset is checked before it is read: inside
// the file, on a page boundary, clear of the headers. Memory stays near a
// budget: trim() writes back and drops the least recently used nodes.
//
// References from get() and create() stay valid until trim(), release() of
// that node or flush(); callers trim between operations only.
class PageCache {
public:
    static constexpr std::size_t kDefaultBudget = 64u << 20;

    PageCache(File& file, bool writable, std::size_t budget = kDefaultBudget);

    // A region nodes may not overlap (the file header, a tag's header).
    void reserve(std::uint64_t offset, std::uint64_t length);

    // The node at `offset` for a tag of this key length and trailing byte.
    // Throws Error(Format) naming the file when it cannot be read as one.
    Node& get(std::uint32_t offset, int keyLength, char trailByte);
    // A new, empty node on a free page (a released one, else at the end).
    Node& create(bool leaf, int keyLength, char trailByte);
    // The node's page is no longer part of any tree.
    void release(std::uint32_t offset);
    // Only the header (attributes, siblings) changed: written by patching
    // the page as stored, which keeps the layout another writer chose.
    void markDirty(Node& node) { node.dirty = true; }
    // The entries changed: the page is encoded anew.
    void markChanged(Node& node) { node.dirty = node.changed = true; }

    // The free pages a file lists: the header points to the first, each
    // holds the next in its first four bytes. A list that leads anywhere a
    // node could not be, or round in a loop, is dropped whole (its pages are
    // lost, nothing is overwritten). Call before any node is created.
    void adoptFreeList(std::uint32_t first);
    // Writes the free pages as such a list; returns the first page's offset
    // (kNone when there are none).
    std::uint32_t writeFreeList();
    std::size_t freePages() const { return free_.size(); }

    // Pages the file can hold: no walk visits more nodes than this.
    std::uint64_t pageLimit() const { return end_ / kPageSize + 1; }
    std::size_t cachedNodes() const { return nodes_.size(); }
    // What the cached nodes came to at the last trim.
    std::size_t cachedBytes() const { return bytes_; }
    // Takes effect at the next trim.
    void setBudget(std::size_t budget) { budget_ = budget; }

    // Writes every dirty node.
    void flush();
    // Drops nodes while over budget, writing dirty ones first.
    void trim();

    [[noreturn]] void damaged(const std::string& why) const;

private:
    // Reads one page, through the read-ahead window: leaves made in key
    // order lie side by side, and walks and merges visit them in that order.
    void readPage(std::uint32_t offset, char* page);
    // Writes the nodes, those on neighbouring pages in one write each.
    void writeBack(std::vector<Node*>& nodes);
    void encodeInto(Node& node, char* page);
    // Whether a node may lie at `offset`: on a page boundary, inside the
    // file, clear of the headers.
    bool isPagePlace(std::uint64_t offset) const;
    void charge(Node& node);

    File& file_;
    bool writable_;
    std::size_t budget_;
    std::uint64_t end_;  // where the next new page goes
    std::unordered_map<std::uint32_t, Node> nodes_;
    std::vector<std::uint32_t> free_;  // a stack, its top at the back
    std::size_t freeWritten_ = 0;      // free_[0..freeWritten_) are linked in the file
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reserved_;
    std::vector<Node*> touched_;  // nodes whose size may have changed since trim()
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    std::vector<char> window_;  // pages as read from windowStart_ on
    std::uint64_t windowStart_ = 0;
};

}  // namespace xbase::cdx
