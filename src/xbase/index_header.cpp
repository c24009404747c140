#include "index_header.h"

#include <cstring>

#include "byte_order.h"
#include "cdx_node.h"
#include "error.h"

namespace xbase::cdx {

using namespace bytes;

namespace {

constexpr std::size_t kDirection = 502;
constexpr std::size_t kPoolUsed = 504;  // both expressions with their ends
constexpr std::size_t kForLength = 506;
constexpr std::size_t kKeyLength = 510;
constexpr std::size_t kExpressionPool = 512;
constexpr std::size_t kPoolSize = kHeaderSize - kExpressionPool;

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
    h.descending = readLe(bytes + kDirection, 2) != 0;
    // The FOR expression follows the key expression's end, where other
    // readers look for it; the lengths at 504..511 are not needed.
    const char* pool = bytes + kExpressionPool;
    const char* poolEnd = bytes + kHeaderSize;
    const void* keyEnd = std::memchr(pool, '\0', kPoolSize);
    if (!keyEnd) throw damaged("key expression");
    h.expression.assign(pool, static_cast<const char*>(keyEnd));
    const char* forText = static_cast<const char*>(keyEnd) + 1;
    const void* forEnd = std::memchr(forText, '\0', static_cast<std::size_t>(poolEnd - forText));
    if (!forEnd && forText != poolEnd) throw damaged("FOR expression");
    if (forEnd) h.forExpression.assign(forText, static_cast<const char*>(forEnd));
    if ((h.options & kForOption) != 0 && h.forExpression.empty()) {
        throw damaged("a FOR clause without its expression");
    }
    return h;
}

std::string encodeIndexHeader(const IndexHeader& header) {
    const std::size_t keyPool = header.expression.size() + 1;
    const std::size_t forPool = header.forExpression.size() + 1;
    if (keyPool + forPool > kPoolSize) {
        throw Error(Error::Kind::Expression, header.forExpression.empty()
                                                 ? "The key expression is too long for an index"
                                                 : "The key and FOR expressions are too long "
                                                   "for an index");
    }
    std::uint8_t options = header.options & ~kForOption;
    if (!header.forExpression.empty()) options |= kForOption;
    std::string h(kHeaderSize, '\0');
    writeLe(h.data() + kRootField, header.root, 4);
    writeLe(h.data() + 4, kNone, 4);  // no free list
    writeLe(h.data() + 12, static_cast<std::uint32_t>(header.keyLength), 2);
    h[14] = static_cast<char>(options);
    h[15] = 1;  // signature
    writeLe(h.data() + kDirection, header.descending ? 1 : 0, 2);
    writeLe(h.data() + kPoolUsed, static_cast<std::uint32_t>(keyPool + forPool), 2);
    writeLe(h.data() + kForLength, static_cast<std::uint32_t>(forPool), 2);
    writeLe(h.data() + kKeyLength, static_cast<std::uint32_t>(keyPool), 2);
    std::memcpy(h.data() + kExpressionPool, header.expression.data(), header.expression.size());
    std::memcpy(h.data() + kExpressionPool + keyPool, header.forExpression.data(),
                header.forExpression.size());
    return h;
}

}  // namespace xbase::cdx
