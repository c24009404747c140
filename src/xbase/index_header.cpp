#include "index_header.h"

#include <cstring>

#include "byte_order.h"
#include "cdx_node.h"
#include "error.h"

namespace xbase::cdx {

using namespace bytes;

namespace {

constexpr std::size_t kExpressionPool = 512;

}  // namespace

IndexHeader readIndexHeader(const char* bytes, const std::filesystem::path& file) {
    auto damaged = [&](const std::string& why) {
        return Error(Error::Kind::Format,
                     "The index " + file.string() + " is damaged (" + why + ")");
    };
    IndexHeader h;
    h.root = readLe(bytes + kRootField, 4);
    h.keyLength = static_cast<int>(readLe(bytes + 12, 2));
    h.options = static_cast<std::uint8_t>(bytes[14]);
    if ((h.options & kCompactOption) == 0) {
        throw Error(Error::Kind::Format, file.string() + " is not a compact index");
    }
    if (h.keyLength < 1 || h.keyLength > 240) throw damaged("key length");
    const char* pool = bytes + kExpressionPool;
    const void* end = std::memchr(pool, '\0', kHeaderSize - kExpressionPool);
    if (!end) throw damaged("key expression");
    h.expression.assign(pool, static_cast<const char*>(end));
    return h;
}

std::string singleIndexHeader(std::uint32_t root, int keyLength, const std::string& expression) {
    if (expression.size() + 2 > kHeaderSize - kExpressionPool) {
        throw Error(Error::Kind::Expression, "The key expression is too long for an index");
    }
    std::string h(kHeaderSize, '\0');
    writeLe(h.data() + kRootField, root, 4);
    writeLe(h.data() + 4, kNone, 4);  // no free list
    writeLe(h.data() + 12, static_cast<std::uint32_t>(keyLength), 2);
    h[14] = static_cast<char>(kCompactOption);
    h[15] = 1;  // signature
    const auto keyPool = static_cast<std::uint32_t>(expression.size() + 1);
    writeLe(h.data() + 504, keyPool + 1, 2);  // key and (empty) FOR expression
    writeLe(h.data() + 506, 1, 2);
    writeLe(h.data() + 510, keyPool, 2);
    std::memcpy(h.data() + kExpressionPool, expression.data(), expression.size());
    return h;
}

}  // namespace xbase::cdx
