#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// What describes one tag of a compound index.
struct TagInfo {
    std::string name;        // up to 10 characters, stored upper case
    std::string expression;  // the key expression text
    int keyLength = 0;
    char trailByte = ' ';
};

// Hands out one tag's entries in order (key, then record number); returns
// false when there are no more.
using SortedEntries = std::function<bool(std::string_view& key, std::uint32_t& recNo)>;

// Builds a compact index B-tree bottom-up from sorted entries into a page
// image: leaves filled left to right, one interior level above another.
class TreeBuilder {
public:
    // Pages are numbered from `baseOffset` on in 512-byte steps.
    TreeBuilder(int keyLength, char trailByte, std::uint32_t baseOffset);
    ~TreeBuilder();

    void add(std::string_view key, std::uint32_t recNo);
    // Ends the tree; returns the root node's offset. The image is complete.
    std::uint32_t finish();
    const std::vector<char>& image() const { return image_; }

private:
    struct Level;
    std::uint32_t allocate();
    void flushPage(std::size_t level, std::uint32_t right, bool root);
    void push(std::size_t level, const std::string& key, std::uint32_t recNo, std::uint32_t child);

    int keyLength_;
    char trailByte_;
    std::uint32_t baseOffset_;
    std::vector<char> image_;
    std::vector<Level> levels_;
    // Running size of the open leaf, so each added key costs one comparison
    // with its predecessor.
    std::size_t leafKeyBytes_ = 0;
    std::uint32_t leafMaxRecNo_ = 0;
};

// Writes a new compound index (CDX) holding the given tags, each filled from
// its sorted entries. Written to a temporary file and renamed into place.
void writeCompoundIndex(const std::filesystem::path& path, const std::vector<TagInfo>& tags,
                        const std::vector<SortedEntries>& entries);

}  // namespace xbase
