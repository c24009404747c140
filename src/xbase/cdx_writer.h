#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_io.h"
#include "key_sorter.h"

namespace xbase {

// What describes one tag of a compound index.
struct TagInfo {
    TagInfo() = default;
    TagInfo(std::string name, std::string expression, int keyLength, char trailByte = ' ')
        : name(std::move(name)),
          expression(std::move(expression)),
          keyLength(keyLength),
          trailByte(trailByte) {}

    std::string name;        // up to 10 characters, stored upper case
    std::string expression;  // the key expression text
    int keyLength = 0;
    char trailByte = ' ';
    // Records for which this logical expression is false are left out; empty
    // for none.
    std::string forExpression;
    // Only the first record (lowest number) of each key is in the tag.
    bool unique = false;
    // The tree still runs in ascending key order; orders walk it backwards.
    bool descending = false;
};

// Hands out one tag's entries in order (key, then record number); returns
// false when there are no more.
using SortedEntries = std::function<bool(std::string_view& key, std::uint32_t& recNo)>;

// Builds a compact index B-tree bottom-up from sorted entries into a page
// image: leaves filled left to right, one interior level above another.
// Leaves are encoded in place as keys arrive, so a key is compressed once.
class TreeBuilder {
public:
    // Pages are numbered from `baseOffset` on in 512-byte steps. The image
    // goes into `storage` (a previous tree's, say) as far as it reaches.
    TreeBuilder(int keyLength, char trailByte, std::uint32_t baseOffset, BulkMemory storage = {});
    ~TreeBuilder();
    TreeBuilder(TreeBuilder&&) noexcept;
    TreeBuilder& operator=(TreeBuilder&&) noexcept;

    void add(std::string_view key, std::uint32_t recNo);
    // Ends the tree; returns the root node's offset. The image is complete.
    std::uint32_t finish();
    std::span<const char> image() const { return {image_.data(), used_}; }
    // Hands the image's memory on for another tree; this one is left empty.
    BulkMemory releaseStorage();
    std::uint32_t baseOffset() const { return baseOffset_; }
    std::uint32_t root() const { return root_; }
    // Moves a finished tree to start at another offset: every node link is
    // shifted, so a tree can be built before its place in the file is known.
    void rebase(std::uint32_t baseOffset);

private:
    struct Level;
    struct Leaf;
    std::uint32_t allocate();
    void flushLeaf(std::uint32_t right, bool root);
    void flushInterior(std::size_t level, std::uint32_t right, bool root);
    void push(std::size_t level, std::string_view key, std::uint32_t recNo, std::uint32_t child);

    int keyLength_;
    char trailByte_;
    std::uint32_t baseOffset_;
    std::uint32_t root_ = 0;
    BulkMemory image_;
    std::size_t used_ = 0;
    std::unique_ptr<Leaf> leaf_;
    std::vector<Level> levels_;  // interior levels, the lowest first
};

// Writes a compound index (CDX) one tag at a time into a temporary file and
// renames it into place on commit(); dropped without commit() the temporary
// file goes and any file at the path stays as it was.
class CompoundIndexWriter {
public:
    explicit CompoundIndexWriter(const std::filesystem::path& path);
    ~CompoundIndexWriter();
    CompoundIndexWriter(const CompoundIndexWriter&) = delete;
    CompoundIndexWriter& operator=(const CompoundIndexWriter&) = delete;

    // Where the next tag's tree goes; a tree built from here is not moved.
    std::uint32_t nextTreeOffset() const;
    // Appends a tag with its finished tree (moved to nextTreeOffset() first).
    void addTag(const TagInfo& tag, TreeBuilder& tree);
    // Writes the tag directory and the header, then renames into place.
    void commit();

private:
    std::filesystem::path path_;
    std::filesystem::path temp_;
    File out_;
    std::uint64_t end_;
    std::vector<std::pair<std::string, std::uint32_t>> directory_;
    bool committed_ = false;
};

// The key a tag name has in the tag directory: upper case, blank padded.
std::string tagDirectoryKey(std::string_view name);

// Writes a new compound index (CDX) holding the given tags, each filled from
// its sorted entries. Written to a temporary file and renamed into place.
void writeCompoundIndex(const std::filesystem::path& path, const std::vector<TagInfo>& tags,
                        const std::vector<SortedEntries>& entries);

}  // namespace xbase
