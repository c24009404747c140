#include "dib.h"

#include <array>
#include <vector>

namespace vm::metafile {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

struct DibHeader {
    std::uint32_t headerSize = 0;
    qint64 width = 0;
    qint64 height = 0;  // negative: rows from the top
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue for bit fields
    std::uint64_t paletteOffset = 0;
    int paletteEntrySize = 4;
};

DibHeader readHeader(ByteView h) {
    DibHeader d;
    d.headerSize = h.u32(0);
    if (d.headerSize == 12) {
        d.width = h.u16(4);
        d.height = h.u16(6);
        d.bitCount = h.u16(10);
        d.paletteEntrySize = 3;
    } else if (d.headerSize >= 40 && d.headerSize <= 124) {
        d.width = h.i32(4);
        d.height = h.i32(8);
        d.bitCount = h.u16(14);
        d.compression = h.u32(16);
        d.coloursUsed = h.u32(32);
    } else {
        throw RecordError("unknown bitmap header");
    }
    d.paletteOffset = d.headerSize;
    if (d.compression == kBitFields) {
        if (d.bitCount != 16 && d.bitCount != 32)
            throw RecordError("bit fields need 16 or 32 bits");
        // The masks sit in the larger headers, or right after the small one.
        for (int i = 0; i < 3; ++i) d.masks[i] = h.u32(40 + 4 * i);
        if (d.headerSize == 40) d.paletteOffset += 12;
    } else if (d.compression != kRgb) {
        throw RecordError("compressed bitmaps are not drawn");
    }
    return d;
}

std::vector<QRgb> readPalette(ByteView h, const DibHeader& d) {
    if (d.bitCount > 8) return {};
    const std::uint32_t most = 1u << d.bitCount;
    const std::uint32_t count = d.coloursUsed == 0 || d.coloursUsed > most ? most : d.coloursUsed;
    std::vector<QRgb> palette(most, qRgb(0, 0, 0));
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = d.paletteOffset + std::uint64_t(i) * d.paletteEntrySize;
        palette[i] = qRgb(h.u8(at + 2), h.u8(at + 1), h.u8(at));
    }
    return palette;
}

// A channel of a bit-field pixel scaled to 0..255.
int channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const std::uint64_t max = mask >> shift;
    return int(std::uint64_t((pixel & mask) >> shift) * 255 / max);
}

QRgb pixelAt(ByteView row, qint64 x, const DibHeader& d, const std::vector<QRgb>& palette) {
    switch (d.bitCount) {
        case 1:
        case 4:
        case 8: {
            const qint64 bit = x * d.bitCount;
            const int byte = row.u8(std::uint64_t(bit / 8));
            const int shift = 8 - d.bitCount - int(bit % 8);
            return palette[std::size_t((byte >> shift) & ((1 << d.bitCount) - 1))];
        }
        case 16: {
            const std::uint32_t p = row.u16(std::uint64_t(x) * 2);
            if (d.compression == kBitFields) {
                return qRgb(channel(p, d.masks[0]), channel(p, d.masks[1]), channel(p, d.masks[2]));
            }
            return qRgb(channel(p, 0x7C00), channel(p, 0x03E0), channel(p, 0x001F));
        }
        case 24: {
            const std::uint64_t at = std::uint64_t(x) * 3;
            return qRgb(row.u8(at + 2), row.u8(at + 1), row.u8(at));
        }
        case 32: {
            const std::uint32_t p = row.u32(std::uint64_t(x) * 4);
            if (d.compression == kBitFields) {
                return qRgb(channel(p, d.masks[0]), channel(p, d.masks[1]), channel(p, d.masks[2]));
            }
            return qRgb(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
        }
    }
    throw RecordError("unknown bit count");
}

}  // namespace

QImage decodeDib(ByteView header, ByteView bits) {
    try {
        const DibHeader d = readHeader(header);
        if (d.bitCount != 1 && d.bitCount != 4 && d.bitCount != 8 && d.bitCount != 16 &&
            d.bitCount != 24 && d.bitCount != 32) {
            return {};
        }
        const qint64 rows = d.height < 0 ? -d.height : d.height;
        if (d.width <= 0 || rows <= 0 || d.width > kMaxDibSide || rows > kMaxDibSide ||
            d.width * rows > kMaxDibPixels) {
            return {};
        }
        const std::uint64_t stride = std::uint64_t((d.width * d.bitCount + 31) / 32) * 4;
        if (!bits.fits(0, std::uint64_t(rows), stride)) return {};
        const std::vector<QRgb> palette = readPalette(header, d);

        QImage image(int(d.width), int(rows), QImage::Format_RGB32);
        if (image.isNull()) return {};
        for (qint64 y = 0; y < rows; ++y) {
            const ByteView row = bits.sub(std::uint64_t(y) * stride, stride);
            const qint64 imageRow = d.height < 0 ? y : rows - 1 - y;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(imageRow)));
            for (qint64 x = 0; x < d.width; ++x) line[x] = pixelAt(row, x, d, palette);
        }
        return image;
    } catch (const RecordError&) {
        return {};
    }
}

bool dibIsBottomUp(ByteView header) {
    try {
        return header.u32(0) == 12 || header.i32(8) > 0;
    } catch (const RecordError&) {
        return true;
    }
}

QImage decodePackedDib(ByteView packed) {
    try {
        const DibHeader d = readHeader(packed);
        std::uint64_t bitsAt = d.paletteOffset;
        if (d.bitCount <= 8) {
            const std::uint32_t most = 1u << d.bitCount;
            const std::uint32_t count =
                d.coloursUsed == 0 || d.coloursUsed > most ? most : d.coloursUsed;
            bitsAt += std::uint64_t(count) * d.paletteEntrySize;
        } else {
            // Deeper bitmaps may still carry a table, which the rows follow.
            bitsAt += std::uint64_t(d.coloursUsed) * 4;
        }
        if (bitsAt > packed.size()) return {};
        return decodeDib(packed.sub(0, bitsAt), packed.sub(bitsAt, packed.size() - bitsAt));
    } catch (const RecordError&) {
        return {};
    }
}

}  // namespace vm::metafile
