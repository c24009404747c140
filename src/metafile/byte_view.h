#pragma once

#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace vm::metafile {

// A record or field that does not fit the bytes it claims. Players skip the
// record it came from.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Little-endian reads from a span of bytes; every read is checked against
// the span and throws RecordError instead of passing its end.
class ByteView {
public:
    ByteView() = default;
    ByteView(const char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t size() const { return size_; }
    const char* data() const { return data_; }
    // Whether `count` items of `itemSize` bytes fit from `at` on; safe from
    // overflow for any arguments.
    bool fits(std::uint64_t at, std::uint64_t count, std::uint64_t itemSize = 1) const {
        if (at > size_) return false;
        if (itemSize != 0 && count > (size_ - at) / itemSize) return false;
        return true;
    }
    ByteView sub(std::uint64_t at, std::uint64_t length) const {
        if (!fits(at, length)) throw RecordError("field runs past its record");
        return ByteView(data_ + at, std::size_t(length));
    }

    std::uint8_t u8(std::uint64_t at) const { return std::uint8_t(*take(at, 1)); }
    std::uint16_t u16(std::uint64_t at) const { return qFromLittleEndian<quint16>(take(at, 2)); }
    std::int16_t i16(std::uint64_t at) const { return qFromLittleEndian<qint16>(take(at, 2)); }
    std::uint32_t u32(std::uint64_t at) const { return qFromLittleEndian<quint32>(take(at, 4)); }
    std::int32_t i32(std::uint64_t at) const { return qFromLittleEndian<qint32>(take(at, 4)); }
    float f32(std::uint64_t at) const {
        const std::uint32_t bits = u32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const char* take(std::uint64_t at, std::uint64_t n) const {
        if (!fits(at, n)) throw RecordError("field runs past its record");
        return data_ + at;
    }

    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace vm::metafile
