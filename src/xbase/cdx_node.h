#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// One 512-byte node of a compact (IDX/CDX) index: its header, and its
// entries decoded. Leaves hold keys compressed against the previous key
// (shared leading bytes) and without their trailing blanks; interior nodes
// hold whole keys with the child node each one is the greatest key of.
namespace cdx {

inline constexpr std::size_t kPageSize = 512;
inline constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Node attribute bits.
inline constexpr std::uint16_t kRoot = 1;
inline constexpr std::uint16_t kLeaf = 2;

struct LeafEntry {
    std::string key;  // exactly the tag's key length
    std::uint32_t recNo = 0;
};

struct InteriorEntry {
    std::string key;
    std::uint32_t recNo = 0;
    std::uint32_t child = 0;  // file offset of the child node
};

struct NodeHeader {
    std::uint16_t attributes = 0;
    std::uint16_t keyCount = 0;
    std::uint32_t left = kNone;
    std::uint32_t right = kNone;

    bool isLeaf() const { return (attributes & kLeaf) != 0; }
    bool isRoot() const { return (attributes & kRoot) != 0; }
};

NodeHeader readHeader(const char* page);

// Decoders check every count, width and offset against the page and the key
// length, and throw Error(Format) on anything inconsistent.
std::vector<LeafEntry> decodeLeaf(const char* page, int keyLength, char trailByte);
std::vector<InteriorEntry> decodeInterior(const char* page, int keyLength);

// Bytes the entries take in a leaf (fixed part plus key data); a leaf holds
// them when this is at most kLeafSpace.
inline constexpr std::size_t kLeafSpace = kPageSize - 24;
std::size_t leafBytes(const std::vector<LeafEntry>& entries, int keyLength, char trailByte);
// The pieces of leafBytes, for filling a leaf one entry at a time: the key
// bytes an entry stores after `previous`, and the fixed bytes per entry.
std::size_t storedKeyBytes(std::string_view previous, std::string_view key, char trailByte);
// The same summed over keys of `width` bytes side by side, each compressed
// against the one before it.
std::size_t storedKeyBytes(std::string_view keys, std::size_t width, char trailByte);
std::size_t leafEntryWidth(int keyLength, std::uint32_t maxRecNo);
inline std::size_t interiorCapacity(int keyLength) {
    return (kPageSize - 12) / (static_cast<std::size_t>(keyLength) + 8);
}

// Encoders write a whole page; they throw Error(State) when the entries do
// not fit.
void encodeLeaf(char* page, const NodeHeader& header, const std::vector<LeafEntry>& entries,
                int keyLength, char trailByte);
void encodeInterior(char* page, const NodeHeader& header, const std::vector<InteriorEntry>& entries,
                    int keyLength);

// The leaf codec for keys kept side by side in one string (count times the
// key length) with their record numbers apart, so that no key is a string
// of its own. Same layout, checks and errors as decodeLeaf and encodeLeaf,
// except that the record number field never takes more than 32 bits (the
// readers refuse wider ones, which encodeLeaf can write for record numbers
// from 2^25 on).
void decodeLeafKeys(const char* page, int keyLength, char trailByte, std::string& keys,
                    std::vector<std::uint32_t>& recNos);
void encodeLeafKeys(char* page, const NodeHeader& header, std::string_view keys,
                    const std::vector<std::uint32_t>& recNos, int keyLength, char trailByte);

}  // namespace cdx
}  // namespace xbase
