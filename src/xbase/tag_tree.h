#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "index_pages.h"

namespace xbase::cdx {

// An entry's place: its leaf and its index there.
struct TreePosition {
    std::uint32_t leaf = kNone;
    std::size_t slot = 0;
};

// One tag's B-tree: finding entries, stepping along the leaves, and keeping
// the tree in shape as single entries come and go. Entries run in ascending
// (key, record number) order; each interior entry is the greatest entry of
// its child. Nothing read from the file is trusted: descents stop at a fixed
// depth, walks along siblings at the number of pages the file can hold, and
// a step that does not move forward in key order is refused as damage.
class TagTree {
public:
    static constexpr std::size_t kMaxDepth = 64;

    using Position = TreePosition;
    struct Entry {
        std::string_view key;  // valid until the tree is used again
        std::uint32_t recNo = 0;
    };

    TagTree(PageCache& pages, std::uint32_t root, int keyLength, char trailByte);

    std::uint32_t root() const { return root_; }
    // Whether the root moved to another page since the tag was read.
    bool rootMoved() const { return rootMoved_; }
    int keyLength() const { return keyLength_; }
    char trailByte() const { return trailByte_; }

    // Reads the root node, so a damaged one shows at once.
    void checkRoot();

    std::optional<Position> first();
    std::optional<Position> last();
    // The first entry whose key, over the first prefix.size() bytes, is not
    // less than `prefix`.
    std::optional<Position> seek(std::string_view prefix);
    // The first entry not less than (key, recNo).
    std::optional<Position> seekEntry(std::string_view key, std::uint32_t recNo);
    // The share of the tag's entries that come before (key, recNo), from 0
    // to 1, estimated from where the descent goes at each level (as if the
    // nodes of a level held equal numbers of entries); nothing is walked.
    double shareBefore(std::string_view key, std::uint32_t recNo);
    std::optional<Position> next(Position at);
    std::optional<Position> prior(Position at);
    Entry entry(Position at);

    // Adds the entry unless it is there already.
    void insert(std::string_view key, std::uint32_t recNo);
    // Returns whether the entry was there.
    bool remove(std::string_view key, std::uint32_t recNo);
    // Many changes, sorted by (key, record number), at most one per entry:
    // each leaf they fall in is merged with its share and settled once.
    // Trims the page cache between leaves.
    void apply(const std::vector<KeyChange>& changes);

private:
    struct Probe {
        std::string_view key;
        std::uint32_t recNo = 0;
        bool wholeEntry = false;  // else a key prefix
    };
    // One node of a descent, held for the rest of one operation.
    struct Step {
        Node* node;
        std::size_t index;
    };
    using Path = std::vector<Step>;

    Node& node(std::uint32_t offset) { return pages_.get(offset, keyLength_, trailByte_); }
    // The node a sibling pointer leads to: of the same kind, never the root.
    Node& sibling(std::uint32_t offset, bool leaf);
    static bool before(const Node& n, std::size_t i, const Probe& probe);
    static std::size_t lowerBound(const Node& n, const Probe& probe);
    // Fills `path` from the root down to a leaf, taking the last child where
    // every entry is less than the probe. False when the tree is empty.
    bool descend(const Probe& probe, Path& path);
    std::optional<Position> edge(bool wantLast);
    // The first entry at or after `at` in leaf order.
    std::optional<Position> settleForward(Position at);
    // The last entry of this leaf or of the nearest one before it that has any.
    std::optional<Position> lastFrom(std::uint32_t leaf);
    static int compare(const Entry& a, const Entry& b);

    // Upkeep (tag_upkeep.cpp).
    // How many changes from `from` fall in the leaf `path` ends in.
    std::size_t shareOfLeaf(const std::vector<KeyChange>& changes, std::size_t from,
                            const Path& path) const;
    // Merges the changes into the leaf; returns whether its entries changed.
    bool mergeIntoLeaf(Node& leaf, const KeyChange* changes, std::size_t count);
    void settle(Path& path, bool fillLeft);
    void split(Path& path, std::size_t level, bool fillLeft);
    void growRoot(const std::vector<std::uint32_t>& parts, bool fillLeft);
    void unlink(Node& node);
    // A leaf left less than half full joins its neighbour under the same
    // parent when the two fit one page; returns whether it did (the leaf is
    // gone then, and the parent has one entry less).
    bool joinSibling(Path& path, std::size_t level);

    PageCache& pages_;
    std::uint32_t root_;
    int keyLength_;
    char trailByte_;
    bool rootMoved_ = false;
    Path scratch_;
};

}  // namespace xbase::cdx
