#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace xbase::cdx {

// The 1024-byte header of a compact index, or of one tag of a compound one:
// root node, key length, options, and the key expression text from 512 on.
inline constexpr std::size_t kHeaderSize = 1024;
inline constexpr std::uint8_t kCompactOption = 0x20;
inline constexpr std::uint8_t kCompoundOption = 0x40;

struct IndexHeader {
    std::uint32_t root = 0;
    int keyLength = 0;
    std::uint8_t options = 0;
    std::string expression;
};

// Throws Error(Format) naming `file` when the header is not one of a compact
// index: a key length outside 1..240, an expression without its end.
IndexHeader readIndexHeader(const char* bytes, const std::filesystem::path& file);
// A header of a stand-alone compact index.
std::string singleIndexHeader(std::uint32_t root, int keyLength, const std::string& expression);
// Where a header keeps its root node, for moving it.
inline constexpr std::size_t kRootField = 0;

}  // namespace xbase::cdx
