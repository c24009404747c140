#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace xbase::cdx {

// The 1024-byte header of a compact index, or of one tag of a compound one:
// root node, key length, options, the direction word at 502, and from 512 on
// the expression pool: the key expression, then the FOR expression, each
// ended by a zero byte.
inline constexpr std::size_t kHeaderSize = 1024;
inline constexpr std::uint8_t kUniqueOption = 0x01;
inline constexpr std::uint8_t kForOption = 0x08;
inline constexpr std::uint8_t kCompactOption = 0x20;
inline constexpr std::uint8_t kCompoundOption = 0x40;

struct IndexHeader {
    std::uint32_t root = 0;
    int keyLength = 0;
    std::uint8_t options = 0;
    std::string expression;
    std::string forExpression;  // empty: the tag holds every record
    bool descending = false;

    bool unique() const { return (options & kUniqueOption) != 0; }
};

// Throws Error(Format) naming `file` when the header is not one of a compact
// index: a key length outside 1..240, an expression without its end.
IndexHeader readIndexHeader(const char* bytes, const std::filesystem::path& file);
// The bytes of a header (of a stand-alone index, a tag, or a compound
// index's directory); the FOR option is set when there is a FOR expression.
// Throws Error(Expression) when the expressions do not fit the pool.
std::string encodeIndexHeader(const IndexHeader& header);
// Where a header keeps its root node, for moving it.
inline constexpr std::size_t kRootField = 0;
// Where the file's header keeps its first free page (kNone: none). Each free
// page holds the offset of the next in its first four bytes.
inline constexpr std::size_t kFreeListField = 4;

}  // namespace xbase::cdx
