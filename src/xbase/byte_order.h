#pragma once

#include <cstdint>

// Fixed-width integers in the byte orders the file formats use: DBF and
// index headers are little-endian, memo blocks and index interior entries
// big-endian.
namespace xbase::bytes {

inline const unsigned char* u8(const void* p) {
    return static_cast<const unsigned char*>(p);
}

// The first `count` bytes (1 to 4) as a little-endian number.
inline std::uint32_t readLe(const void* p, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | u8(p)[i];
    return v;
}
inline std::uint16_t readLe16(const void* p) {
    return static_cast<std::uint16_t>(readLe(p, 2));
}
inline std::uint32_t readLe32(const void* p) {
    return readLe(p, 4);
}
inline std::uint32_t readBe32(const void* p) {
    const unsigned char* u = u8(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) |
           std::uint32_t(u[3]);
}

inline void writeLe(void* p, std::uint32_t v, int count) {
    auto* out = static_cast<unsigned char*>(p);
    for (int i = 0; i < count; ++i) out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
inline void writeLe16(void* p, std::uint16_t v) {
    writeLe(p, v, 2);
}
inline void writeLe32(void* p, std::uint32_t v) {
    writeLe(p, v, 4);
}
inline void writeBe32(void* p, std::uint32_t v) {
    auto* out = static_cast<unsigned char*>(p);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((v >> (24 - 8 * i)) & 0xFF);
}

}  // namespace xbase::bytes
