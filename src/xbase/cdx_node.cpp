#include "cdx_node.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "byte_order.h"
#include "error.h"

namespace xbase::cdx {

using namespace bytes;
namespace {

constexpr std::size_t kLeafHeader = 24;

[[noreturn]] void damaged(const std::string& why) {
    throw Error(Error::Kind::Format, "The index is damaged (" + why + ")");
}

int bitsFor(std::uint64_t value) {
    return std::max(static_cast<int>(std::bit_width(value)), 1);
}

// Bit widths of a leaf: duplicate and trailing counts wide enough for the
// key length, the record number taking the rest of a whole number of bytes.
struct LeafLayout {
    int recBits, dupBits, trailBits, bytes;
};

LeafLayout layoutFor(int keyLength, std::uint32_t maxRecNo) {
    LeafLayout l{};
    l.dupBits = l.trailBits = bitsFor(static_cast<std::uint64_t>(keyLength));
    const int needed = bitsFor(maxRecNo) + l.dupBits + l.trailBits;
    l.bytes = std::max(3, (needed + 7) / 8);
    // Record numbers are 32 bits; any spare bits of the last byte stay unused.
    l.recBits = std::min(32, 8 * l.bytes - l.dupBits - l.trailBits);
    return l;
}

std::uint64_t loadWord(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Keys are compared eight bytes at a time: they are mostly long and padded.
int trailingCount(std::string_view key, char trailByte) {
    const char* const begin = key.data();
    const char* p = begin + key.size();
    const std::uint64_t pad = 0x0101010101010101ull * static_cast<unsigned char>(trailByte);
    while (p - begin >= 8 && loadWord(p - 8) == pad) p -= 8;
    while (p > begin && p[-1] == trailByte) --p;
    return static_cast<int>(begin + key.size() - p);
}

// Leading bytes shared with the previous key, whose trailing pad is
// `previousTrail` bytes long. They stop where either key's pad begins: shared
// and trailing bytes never overlap, and some readers rebuild the previous
// key's pad with zeros rather than the pad byte.
int sharedCount(std::string_view previous, int previousTrail, std::string_view key, int trail) {
    const int previousEnd = static_cast<int>(previous.size()) - previousTrail;
    const int limit = std::min(static_cast<int>(key.size()) - trail, previousEnd);
    int n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; n + 8 <= limit; n += 8) {
            const std::uint64_t diff = loadWord(previous.data() + n) ^ loadWord(key.data() + n);
            if (diff != 0) return n + std::countr_zero(diff) / 8;
        }
    }
    while (n < limit && previous[n] == key[n]) ++n;
    return n;
}

int sharedCount(std::string_view previous, std::string_view key, int trail, char trailByte) {
    return sharedCount(previous, trailingCount(previous, trailByte), key, trail);
}

}  // namespace

NodeHeader readHeader(const char* page) {
    NodeHeader h;
    h.attributes = readLe16(page);
    h.keyCount = readLe16(page + 2);
    h.left = readLe32(page + 4);
    h.right = readLe32(page + 8);
    if (h.attributes > 3) damaged("unknown node attributes");
    return h;
}

std::vector<LeafEntry> decodeLeaf(const char* page, int keyLength, char trailByte) {
    std::string keys;
    std::vector<std::uint32_t> recNos;
    decodeLeafKeys(page, keyLength, trailByte, keys, recNos);
    const auto width = static_cast<std::size_t>(keyLength);
    std::vector<LeafEntry> entries;
    entries.reserve(recNos.size());
    for (std::size_t i = 0; i < recNos.size(); ++i) {
        entries.push_back({keys.substr(i * width, width), recNos[i]});
    }
    return entries;
}

std::vector<InteriorEntry> decodeInterior(const char* page, int keyLength) {
    if (keyLength < 1 || keyLength > 240) damaged("key length");
    const NodeHeader h = readHeader(page);
    if (h.isLeaf()) damaged("an interior node was expected");
    if (h.keyCount > interiorCapacity(keyLength)) damaged("too many keys in a node");
    std::vector<InteriorEntry> entries;
    entries.reserve(h.keyCount);
    const std::size_t stride = static_cast<std::size_t>(keyLength) + 8;
    for (std::size_t i = 0; i < h.keyCount; ++i) {
        const char* p = page + 12 + i * stride;
        entries.push_back({std::string(p, static_cast<std::size_t>(keyLength)),
                           readBe32(p + keyLength), readBe32(p + keyLength + 4)});
    }
    return entries;
}

std::size_t storedKeyBytes(std::string_view previous, std::string_view key, char trailByte) {
    const int trail = trailingCount(key, trailByte);
    const int dup = sharedCount(previous, key, trail, trailByte);
    return key.size() - static_cast<std::size_t>(dup + trail);
}

std::size_t storedKeyBytes(std::string_view keys, std::size_t width, char trailByte) {
    std::size_t total = 0;
    int previousTrail = 0;
    for (std::size_t at = 0; at + width <= keys.size(); at += width) {
        const std::string_view key = keys.substr(at, width);
        const int trail = trailingCount(key, trailByte);
        const int dup =
            at == 0 ? 0 : sharedCount(keys.substr(at - width, width), previousTrail, key, trail);
        total += width - static_cast<std::size_t>(dup + trail);
        previousTrail = trail;
    }
    return total;
}

std::size_t leafEntryWidth(int keyLength, std::uint32_t maxRecNo) {
    return static_cast<std::size_t>(layoutFor(keyLength, maxRecNo).bytes);
}

std::size_t leafBytes(const std::vector<LeafEntry>& entries, int keyLength, char trailByte) {
    std::uint32_t maxRecNo = 0;
    for (const LeafEntry& e : entries) maxRecNo = std::max(maxRecNo, e.recNo);
    const LeafLayout l = layoutFor(keyLength, maxRecNo);
    std::size_t total = entries.size() * static_cast<std::size_t>(l.bytes);
    const std::string* previous = nullptr;
    static const std::string empty;
    for (const LeafEntry& e : entries) {
        if (e.key.size() != static_cast<std::size_t>(keyLength)) {
            throw Error(Error::Kind::State, "An index key has the wrong length");
        }
        const int trail = trailingCount(e.key, trailByte);
        const int dup = sharedCount(previous ? *previous : empty, e.key, trail, trailByte);
        total += static_cast<std::size_t>(keyLength - dup - trail);
        previous = &e.key;
    }
    return total;
}

void encodeLeaf(char* page, const NodeHeader& header, const std::vector<LeafEntry>& entries,
                int keyLength, char trailByte) {
    std::string keys;
    std::vector<std::uint32_t> recNos;
    keys.reserve(entries.size() * static_cast<std::size_t>(std::max(keyLength, 0)));
    for (const LeafEntry& e : entries) {
        if (e.key.size() != static_cast<std::size_t>(keyLength)) {
            throw Error(Error::Kind::State, "An index key has the wrong length");
        }
        keys += e.key;
        recNos.push_back(e.recNo);
    }
    encodeLeafKeys(page, header, keys, recNos, keyLength, trailByte);
}

void encodeInterior(char* page, const NodeHeader& header, const std::vector<InteriorEntry>& entries,
                    int keyLength) {
    if (entries.size() > interiorCapacity(keyLength)) {
        throw Error(Error::Kind::State, "The keys do not fit in one index node");
    }
    for (const InteriorEntry& e : entries) {
        if (e.key.size() != static_cast<std::size_t>(keyLength)) {
            throw Error(Error::Kind::State, "An index key has the wrong length");
        }
    }
    std::memset(page, 0, kPageSize);
    writeLe16(page, static_cast<std::uint16_t>(header.attributes & ~kLeaf));
    writeLe16(page + 2, static_cast<std::uint16_t>(entries.size()));
    writeLe32(page + 4, header.left);
    writeLe32(page + 8, header.right);
    const std::size_t stride = static_cast<std::size_t>(keyLength) + 8;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        char* p = page + 12 + i * stride;
        std::memcpy(p, entries[i].key.data(), static_cast<std::size_t>(keyLength));
        writeBe32(p + keyLength, entries[i].recNo);
        writeBe32(p + keyLength + 4, entries[i].child);
    }
}

void decodeLeafKeys(const char* page, int keyLength, char trailByte, std::string& keys,
                    std::vector<std::uint32_t>& recNos) {
    if (keyLength < 1 || keyLength > 240) damaged("key length");
    const NodeHeader h = readHeader(page);
    if (!h.isLeaf()) damaged("a leaf was expected");
    const std::uint32_t recMask = readLe32(page + 14);
    const auto dupMask = static_cast<unsigned char>(page[18]);
    const auto trailMask = static_cast<unsigned char>(page[19]);
    const int recBits = static_cast<unsigned char>(page[20]);
    const int dupBits = static_cast<unsigned char>(page[21]);
    const int trailBits = static_cast<unsigned char>(page[22]);
    const int bytes = static_cast<unsigned char>(page[23]);
    if (bytes < 1 || bytes > 8 || recBits + dupBits + trailBits > 8 * bytes || recBits > 32 ||
        dupBits > 8 || trailBits > 8) {
        damaged("leaf entry layout");
    }
    if (std::size_t(h.keyCount) * bytes > kLeafSpace) damaged("too many keys in a leaf");

    const auto width = static_cast<std::size_t>(keyLength);
    keys.clear();
    recNos.clear();
    keys.reserve(h.keyCount * width);
    recNos.reserve(h.keyCount);
    std::size_t dataEnd = kPageSize;  // key data grows down from the end
    const std::size_t entriesEnd = kLeafHeader + std::size_t(h.keyCount) * bytes;
    for (int i = 0; i < h.keyCount; ++i) {
        std::uint64_t v = 0;
        const char* p = page + kLeafHeader + std::size_t(i) * bytes;
        for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(p[b]);
        const auto recNo = static_cast<std::uint32_t>(v & recMask);
        const int dup = static_cast<int>((v >> recBits) & dupMask);
        const int trail = static_cast<int>((v >> (recBits + dupBits)) & trailMask);
        if (dup + trail > keyLength || (i == 0 && dup > 0)) damaged("leaf key counts");
        const std::size_t stored = static_cast<std::size_t>(keyLength - dup - trail);
        if (stored > dataEnd - entriesEnd) damaged("leaf key data");
        dataEnd -= stored;
        // The shared bytes come from the previous key, already in place
        // (the space is reserved, so appending from it does not move it).
        if (dup > 0) keys.append(keys, keys.size() - width, static_cast<std::size_t>(dup));
        keys.append(page + dataEnd, stored);
        keys.append(static_cast<std::size_t>(trail), trailByte);
        recNos.push_back(recNo);
    }
}

void encodeLeafKeys(char* page, const NodeHeader& header, std::string_view keys,
                    const std::vector<std::uint32_t>& recNos, int keyLength, char trailByte) {
    const auto width = static_cast<std::size_t>(keyLength);
    const std::size_t count = recNos.size();
    if (keyLength < 1 || keys.size() != count * width) {
        throw Error(Error::Kind::State, "An index key has the wrong length");
    }
    std::uint32_t maxRecNo = 0;
    for (std::uint32_t r : recNos) maxRecNo = std::max(maxRecNo, r);
    LeafLayout l = layoutFor(keyLength, maxRecNo);
    // Rounding up to whole bytes can leave more record number bits than a
    // record number has, which readers refuse; the spare bits stay unused.
    l.recBits = std::min(l.recBits, 32);
    const Error tooMany(Error::Kind::State, "The keys do not fit in one index node");
    if (count * static_cast<std::size_t>(l.bytes) > kLeafSpace) throw tooMany;
    // At most kLeafSpace / 3 entries from here on.
    struct Counts {
        int dup, trail;
    };
    Counts counts[kLeafSpace / 3 + 1];
    std::size_t total = count * static_cast<std::size_t>(l.bytes);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view key = keys.substr(i * width, width);
        const int trail = trailingCount(key, trailByte);
        const int dup =
            i == 0 ? 0
                   : sharedCount(keys.substr((i - 1) * width, width), counts[i - 1].trail, key, trail);
        counts[i] = {dup, trail};
        total += width - static_cast<std::size_t>(dup + trail);
    }
    if (total > kLeafSpace) throw tooMany;

    std::memset(page, 0, kPageSize);
    writeLe16(page, static_cast<std::uint16_t>(header.attributes | kLeaf));
    writeLe16(page + 2, static_cast<std::uint16_t>(count));
    writeLe32(page + 4, header.left);
    writeLe32(page + 8, header.right);
    writeLe32(page + 14, l.recBits >= 32 ? 0xFFFFFFFF : ((1u << l.recBits) - 1));
    page[18] = static_cast<char>((1u << l.dupBits) - 1);
    page[19] = static_cast<char>((1u << l.trailBits) - 1);
    page[20] = static_cast<char>(l.recBits);
    page[21] = static_cast<char>(l.dupBits);
    page[22] = static_cast<char>(l.trailBits);
    page[23] = static_cast<char>(l.bytes);

    std::size_t dataEnd = kPageSize;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [dup, trail] = counts[i];
        const std::uint64_t v = std::uint64_t(recNos[i]) | (std::uint64_t(dup) << l.recBits) |
                                (std::uint64_t(trail) << (l.recBits + l.dupBits));
        char* p = page + kLeafHeader + i * static_cast<std::size_t>(l.bytes);
        for (int b = 0; b < l.bytes; ++b) p[b] = static_cast<char>((v >> (8 * b)) & 0xFF);
        const std::size_t stored = width - static_cast<std::size_t>(dup + trail);
        dataEnd -= stored;
        std::memcpy(page + dataEnd, keys.data() + i * width + dup, stored);
    }
    const std::size_t used = kLeafHeader + count * static_cast<std::size_t>(l.bytes);
    writeLe16(page + 12, static_cast<std::uint16_t>(dataEnd - used));
}

}  // namespace xbase::cdx
