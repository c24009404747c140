#include "cdx_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "byte_order.h"
#include "cdx_node.h"
#include "error.h"
#include "fault_points.h"
#include "index_header.h"

namespace xbase {

using namespace bytes;

using namespace cdx;

namespace {

constexpr std::size_t kLeafHeader = 24;
constexpr std::uint64_t kLargestOffset = 0xFFFFFFFEull;

std::uint64_t load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

int bitsFor(std::uint32_t value) {
    return std::max(1, static_cast<int>(std::bit_width(value)));
}

// The leaf entry layout, as cdx_node lays it out: duplicate and trailing
// counts wide enough for the key length, the record number in the rest of a
// whole number of bytes.
struct LeafLayout {
    int recBits, dupBits, bytes;
};

LeafLayout leafLayout(int countBits, std::uint32_t maxRecNo) {
    const int bytes = std::max(3, (bitsFor(maxRecNo) + 2 * countBits + 7) / 8);
    return {8 * bytes - 2 * countBits, countBits, bytes};
}

// Trailing pad bytes of a key, eight at a time.
int trailingCount(const char* key, int length, char trailByte) {
    const std::uint64_t pad = 0x0101010101010101ull * static_cast<unsigned char>(trailByte);
    int n = length;
    while (n >= 8 && load64(key + n - 8) == pad) n -= 8;
    while (n > 0 && key[n - 1] == trailByte) --n;
    return length - n;
}

// Leading bytes two keys share, up to `limit`.
int sharedCount(const char* a, const char* b, int limit) {
    int n = 0;
    while (n + 8 <= limit) {
        const std::uint64_t diff = load64(a + n) ^ load64(b + n);
        if (diff != 0) return std::min(limit, n + std::countr_zero(diff) / 8);
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

}  // namespace

// The open leaf: key bytes go straight into its page (from the end down);
// the entry bits are written when the page closes, once the widest record
// number, and so the entry width, is known.
struct TreeBuilder::Leaf {
    struct Entry {
        std::uint32_t recNo;
        std::uint8_t dup, trail;
    };
    std::vector<Entry> entries;
    std::uint32_t current = kNone;
    std::uint32_t previous = kNone;
    std::size_t dataEnd = kPageSize;
    std::uint32_t maxRecNo = 0;
    std::size_t pagesWritten = 0;
    std::string lastKey;
};

struct TreeBuilder::Level {
    std::vector<InteriorEntry> entries;  // pending entries of the level's open page
    std::uint32_t current = kNone;       // offset of the open page
    std::uint32_t previous = kNone;      // offset of the page written before it
    std::size_t pagesWritten = 0;
};

TreeBuilder::TreeBuilder(int keyLength, char trailByte, std::uint32_t baseOffset,
                         BulkMemory storage)
    : keyLength_(keyLength),
      trailByte_(trailByte),
      baseOffset_(baseOffset),
      image_(std::move(storage)),
      leaf_(std::make_unique<Leaf>()) {
    if (keyLength < 1 || keyLength > 240) {
        throw Error(Error::Kind::State, "An index key must be 1 to 240 characters long");
    }
    leaf_->lastKey.assign(static_cast<std::size_t>(keyLength), '\0');
    leaf_->entries.reserve(kLeafSpace / 3);
    leaf_->current = allocate();
}

TreeBuilder::~TreeBuilder() = default;
TreeBuilder::TreeBuilder(TreeBuilder&&) noexcept = default;
TreeBuilder& TreeBuilder::operator=(TreeBuilder&&) noexcept = default;

BulkMemory TreeBuilder::releaseStorage() {
    used_ = 0;
    return std::move(image_);
}

std::uint32_t TreeBuilder::allocate() {
    const std::uint64_t offset = std::uint64_t(baseOffset_) + used_;
    if (offset + kPageSize > kLargestOffset) {
        throw Error(Error::Kind::Io, "The index would grow past 4 GB");
    }
    if (used_ + kPageSize > image_.size()) {
        image_.resize(std::max<std::size_t>(image_.size() * 2, 64 * kPageSize));
    }
    std::memset(image_.data() + used_, 0, kPageSize);  // the storage may have been used before
    used_ += kPageSize;
    return static_cast<std::uint32_t>(offset);
}

void TreeBuilder::add(std::string_view key, std::uint32_t recNo) {
    if (key.size() != static_cast<std::size_t>(keyLength_)) {
        throw Error(Error::Kind::State, "An index key has the wrong length");
    }
    Leaf& leaf = *leaf_;
    if (leaf.current == kNone) throw Error(Error::Kind::State, "The index tree is finished");
    const int countBits = bitsFor(static_cast<std::uint32_t>(keyLength_));
    const int trail = trailingCount(key.data(), keyLength_, trailByte_);
    // Shared bytes stop where either key's trailing pad begins: some readers
    // rebuild the previous key's pad with zeros rather than the pad byte.
    int dup = leaf.entries.empty()
                  ? 0
                  : sharedCount(leaf.lastKey.data(), key.data(),
                                keyLength_ - std::max<int>(trail, leaf.entries.back().trail));
    std::uint32_t maxRecNo = std::max(leaf.maxRecNo, recNo);
    const std::size_t needed = (leaf.entries.size() + 1) * leafLayout(countBits, maxRecNo).bytes +
                               (kPageSize - leaf.dataEnd) + (keyLength_ - dup - trail);
    if (needed > kLeafSpace && !leaf.entries.empty()) {
        const std::uint32_t next = allocate();
        flushLeaf(next, false);
        dup = 0;
        maxRecNo = recNo;
    }
    const auto stored = static_cast<std::size_t>(keyLength_ - dup - trail);
    leaf.dataEnd -= stored;
    char* page = image_.data() + (leaf.current - baseOffset_);
    std::memcpy(page + leaf.dataEnd, key.data() + dup, stored);
    leaf.entries.push_back(
        {recNo, static_cast<std::uint8_t>(dup), static_cast<std::uint8_t>(trail)});
    leaf.maxRecNo = maxRecNo;
    std::memcpy(leaf.lastKey.data(), key.data(), key.size());
}

void TreeBuilder::flushLeaf(std::uint32_t right, bool root) {
    Leaf& leaf = *leaf_;
    char* page = image_.data() + (leaf.current - baseOffset_);
    const int countBits = bitsFor(static_cast<std::uint32_t>(keyLength_));
    const LeafLayout l = leafLayout(countBits, leaf.maxRecNo);
    writeLe(page, static_cast<std::uint32_t>(kLeaf | (root ? kRoot : 0)), 2);
    writeLe(page + 2, static_cast<std::uint32_t>(leaf.entries.size()), 2);
    writeLe(page + 4, leaf.previous, 4);
    writeLe(page + 8, right, 4);
    const std::size_t used = kLeafHeader + leaf.entries.size() * static_cast<std::size_t>(l.bytes);
    writeLe(page + 12, static_cast<std::uint32_t>(leaf.dataEnd - used), 2);
    writeLe(page + 14, l.recBits >= 32 ? 0xFFFFFFFF : ((1u << l.recBits) - 1), 4);
    page[18] = page[19] = static_cast<char>((1u << countBits) - 1);
    page[20] = static_cast<char>(l.recBits);
    page[21] = page[22] = static_cast<char>(countBits);
    page[23] = static_cast<char>(l.bytes);
    char* p = page + kLeafHeader;
    for (const Leaf::Entry& e : leaf.entries) {
        const std::uint64_t v = std::uint64_t(e.recNo) | (std::uint64_t(e.dup) << l.recBits) |
                                (std::uint64_t(e.trail) << (l.recBits + countBits));
        for (int b = 0; b < l.bytes; ++b) p[b] = static_cast<char>((v >> (8 * b)) & 0xFF);
        p += l.bytes;
    }
    const std::uint32_t written = leaf.current;
    const std::uint32_t lastRecNo = leaf.entries.empty() ? 0 : leaf.entries.back().recNo;
    leaf.previous = written;
    leaf.current = right;
    leaf.entries.clear();
    leaf.dataEnd = kPageSize;
    leaf.maxRecNo = 0;
    ++leaf.pagesWritten;
    if (!root) push(0, leaf.lastKey, lastRecNo, written);
}

void TreeBuilder::flushInterior(std::size_t level, std::uint32_t right, bool root) {
    Level& l = levels_[level];
    char* page = image_.data() + (l.current - baseOffset_);
    const NodeHeader header{static_cast<std::uint16_t>(root ? kRoot : 0), 0, l.previous, right};
    encodeInterior(page, header, l.entries, keyLength_);
    const InteriorEntry last = std::move(l.entries.back());
    l.entries.clear();
    const std::uint32_t written = l.current;
    l.previous = written;
    l.current = right;
    ++l.pagesWritten;
    if (!root) push(level + 1, last.key, last.recNo, written);
}

void TreeBuilder::push(std::size_t level, std::string_view key, std::uint32_t recNo,
                       std::uint32_t child) {
    if (level == levels_.size()) {
        const std::uint32_t page = allocate();
        levels_.emplace_back();
        levels_[level].current = page;
    }
    if (levels_[level].entries.size() == interiorCapacity(keyLength_)) {
        const std::uint32_t next = allocate();
        flushInterior(level, next, false);
    }
    levels_[level].entries.push_back({std::string(key), recNo, child});
}

std::uint32_t TreeBuilder::finish() {
    if (leaf_->current == kNone) return root_;  // already finished
    if (levels_.empty() && leaf_->pagesWritten == 0) {
        root_ = leaf_->current;
        flushLeaf(kNone, true);
        return root_;
    }
    flushLeaf(kNone, false);
    for (std::size_t level = 0;; ++level) {
        const bool top = level + 1 == levels_.size();
        if (top && levels_[level].pagesWritten == 0) {
            root_ = levels_[level].current;
            flushInterior(level, kNone, true);
            return root_;
        }
        flushInterior(level, kNone, false);
    }
}

void TreeBuilder::rebase(std::uint32_t baseOffset) {
    if (std::uint64_t(baseOffset) + used_ > kLargestOffset) {
        throw Error(Error::Kind::Io, "The index would grow past 4 GB");
    }
    const std::uint32_t from = baseOffset_;
    auto move = [&](char* p, bool bigEndian) {
        const std::uint32_t v = bigEndian ? readBe32(p) : readLe32(p);
        if (v == kNone) return;
        const std::uint32_t moved = v - from + baseOffset;
        bigEndian ? writeBe32(p, moved) : writeLe(p, moved, 4);
    };
    const std::size_t stride = static_cast<std::size_t>(keyLength_) + 8;
    for (std::size_t at = 0; at + kPageSize <= used_; at += kPageSize) {
        char* page = image_.data() + at;
        move(page + 4, false);
        move(page + 8, false);
        if (readHeader(page).isLeaf()) continue;
        const std::size_t count =
            std::min<std::size_t>(readHeader(page).keyCount, interiorCapacity(keyLength_));
        for (std::size_t i = 0; i < count; ++i) move(page + 12 + i * stride + keyLength_ + 4, true);
    }
    root_ = root_ - from + baseOffset;
    baseOffset_ = baseOffset;
}

namespace {

constexpr std::uint8_t kCompact = 0x20, kCompound = 0x40, kStructure = 0x80;

std::string tagHeader(std::uint32_t root, int keyLength, std::uint8_t options,
                      const std::string& expression) {
    return encodeIndexHeader({root, keyLength, options, expression, {}, false});
}

std::string tagHeader(std::uint32_t root, const TagInfo& tag) {
    const std::uint8_t unique = tag.unique ? kUniqueOption : 0;
    return encodeIndexHeader({root, tag.keyLength,
                              static_cast<std::uint8_t>(kCompact | kCompound | unique),
                              tag.expression, tag.forExpression, tag.descending});
}

}  // namespace

std::string tagDirectoryKey(std::string_view name) {
    std::string key(10, ' ');
    for (std::size_t i = 0; i < name.size() && i < 10; ++i) {
        char c = name[i];
        key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return key;
}

CompoundIndexWriter::CompoundIndexWriter(const std::filesystem::path& path)
    : path_(path), temp_(path.string() + ".tmp"), end_(kHeaderSize) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    out_ = File(temp_, File::Mode::CreateNew);
    faultPoint("index.temp-created");
}

CompoundIndexWriter::~CompoundIndexWriter() {
    if (committed_) return;
    try {
        out_.close();
    } catch (...) {
    }
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

std::uint32_t CompoundIndexWriter::nextTreeOffset() const {
    if (end_ + kHeaderSize > kLargestOffset) {
        throw Error(Error::Kind::Io, "The index would grow past 4 GB");
    }
    return static_cast<std::uint32_t>(end_ + kHeaderSize);
}

void CompoundIndexWriter::addTag(const TagInfo& tag, TreeBuilder& tree) {
    const std::uint32_t treeOffset = nextTreeOffset();
    if (tree.baseOffset() != treeOffset) tree.rebase(treeOffset);
    const std::string header = tagHeader(tree.root(), tag);
    out_.writeAt(end_, header.data(), header.size());
    out_.writeAt(treeOffset, tree.image().data(), tree.image().size());
    directory_.emplace_back(tagDirectoryKey(tag.name), static_cast<std::uint32_t>(end_));
    end_ = treeOffset + tree.image().size();
}

void CompoundIndexWriter::commit() {
    std::vector<std::pair<std::string, std::uint32_t>> directory = directory_;
    std::sort(directory.begin(), directory.end());
    for (std::size_t i = 1; i < directory.size(); ++i) {
        if (directory[i].first == directory[i - 1].first) {
            throw Error(Error::Kind::State, "Two tags are named " + directory[i].first);
        }
    }
    TreeBuilder dirTree(10, ' ', nextTreeOffset() - kHeaderSize);
    for (const auto& [key, offset] : directory) dirTree.add(key, offset);
    const std::uint32_t root = dirTree.finish();
    out_.writeAt(end_, dirTree.image().data(), dirTree.image().size());
    const std::string header = tagHeader(root, 10, kCompact | kCompound | kStructure, "");
    out_.writeAt(0, header.data(), header.size());
    out_.sync();
    out_.close();
    faultPoint("index.written");
    std::filesystem::rename(temp_, path_);
    committed_ = true;
    syncDirectory(path_.parent_path());
    faultPoint("index.renamed");
}

void writeCompoundIndex(const std::filesystem::path& path, const std::vector<TagInfo>& tags,
                        const std::vector<SortedEntries>& entries) {
    if (tags.size() != entries.size()) throw Error(Error::Kind::State, "Tags and entries differ");
    CompoundIndexWriter writer(path);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        TreeBuilder tree(tags[i].keyLength, tags[i].trailByte, writer.nextTreeOffset());
        std::string_view key;
        std::uint32_t recNo = 0;
        while (entries[i](key, recNo)) tree.add(key, recNo);
        tree.finish();
        writer.addTag(tags[i], tree);
    }
    writer.commit();
}

}  // namespace xbase
