#include "index_stamp.h"

#include <cstring>

#include "byte_order.h"
#include "file_io.h"

namespace xbase::index_stamp {

using namespace bytes;

namespace {

// Bytes 16..501 of a compound index header are reserved by the format;
// the stamp takes 20 of them: a mark, the state, and a check over both.
constexpr std::uint64_t kOffset = 16;
constexpr std::size_t kSize = 20;
constexpr char kMark[4] = {'V', 'L', 'M', 'S'};

std::uint32_t checkOf(const unsigned char* bytes) {
    std::uint32_t sum = 0x9E3779B9u;
    for (std::size_t i = 0; i < 16; ++i) sum = (sum ^ bytes[i]) * 16777619u;
    return sum;
}

}  // namespace

std::optional<IndexStamp> read(const File& index) {
    unsigned char bytes[kSize];
    if (index.readAt(kOffset, bytes, kSize) != kSize) return std::nullopt;
    if (std::memcmp(bytes, kMark, sizeof kMark) != 0) return std::nullopt;
    if (readLe32(bytes + 16) != checkOf(bytes)) return std::nullopt;
    IndexStamp stamp;
    stamp.state.generation = readLe32(bytes + 4);
    stamp.state.recordCount = readLe32(bytes + 8);
    stamp.inFlux = bytes[12] != 0;
    return stamp;
}

void write(File& index, const IndexStamp& stamp) {
    unsigned char bytes[kSize] = {};
    std::memcpy(bytes, kMark, sizeof kMark);
    writeLe32(bytes + 4, stamp.state.generation);
    writeLe32(bytes + 8, stamp.state.recordCount);
    bytes[12] = stamp.inFlux ? 1 : 0;
    writeLe32(bytes + 16, checkOf(bytes));
    index.writeAt(kOffset, bytes, kSize);
}

}  // namespace xbase::index_stamp
