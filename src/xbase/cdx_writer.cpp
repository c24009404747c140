#include "cdx_writer.h"

#include <algorithm>
#include <cstring>

#include "cdx_node.h"
#include "error.h"
#include "file_io.h"

namespace xbase {

using namespace cdx;

struct TreeBuilder::Level {
    std::vector<LeafEntry> leaf;          // pending entries of the level's open page
    std::vector<InteriorEntry> interior;  // (level 0 uses leaf, the others interior)
    std::uint32_t current = kNone;        // offset of the open page
    std::uint32_t previous = kNone;       // offset of the page written before it
    std::size_t pagesWritten = 0;
};

TreeBuilder::TreeBuilder(int keyLength, char trailByte, std::uint32_t baseOffset)
    : keyLength_(keyLength), trailByte_(trailByte), baseOffset_(baseOffset) {
    levels_.emplace_back();
    levels_[0].current = allocate();
}

TreeBuilder::~TreeBuilder() = default;

std::uint32_t TreeBuilder::allocate() {
    const std::uint64_t offset = std::uint64_t(baseOffset_) + image_.size();
    if (offset + kPageSize > 0xFFFFFFFEull) {
        throw Error(Error::Kind::Io, "The index would grow past 4 GB");
    }
    image_.resize(image_.size() + kPageSize, '\0');
    return static_cast<std::uint32_t>(offset);
}

void TreeBuilder::flushPage(std::size_t level, std::uint32_t right, bool root) {
    Level& l = levels_[level];
    char* page = image_.data() + (l.current - baseOffset_);
    NodeHeader header{static_cast<std::uint16_t>(root ? kRoot : 0), 0, l.previous, right};
    std::string lastKey;
    std::uint32_t lastRecNo = 0;
    if (level == 0) {
        header.attributes |= kLeaf;
        encodeLeaf(page, header, l.leaf, keyLength_, trailByte_);
        if (!l.leaf.empty()) {
            lastKey = l.leaf.back().key;
            lastRecNo = l.leaf.back().recNo;
        }
        l.leaf.clear();
    } else {
        encodeInterior(page, header, l.interior, keyLength_);
        lastKey = l.interior.back().key;
        lastRecNo = l.interior.back().recNo;
        l.interior.clear();
    }
    const std::uint32_t written = l.current;
    l.previous = written;
    l.current = right;
    ++l.pagesWritten;
    if (!root) push(level + 1, lastKey, lastRecNo, written);
}

void TreeBuilder::push(std::size_t level, const std::string& key, std::uint32_t recNo,
                       std::uint32_t child) {
    if (level == levels_.size()) {
        levels_.emplace_back();
        levels_[level].current = allocate();
    }
    Level& l = levels_[level];
    if (l.interior.size() == interiorCapacity(keyLength_)) {
        const std::uint32_t next = allocate();
        flushPage(level, next, false);
    }
    levels_[level].interior.push_back({key, recNo, child});
}

void TreeBuilder::add(std::string_view key, std::uint32_t recNo) {
    if (key.size() != static_cast<std::size_t>(keyLength_)) {
        throw Error(Error::Kind::State, "An index key has the wrong length");
    }
    std::vector<LeafEntry>& leaf = levels_[0].leaf;
    const std::string_view previous = leaf.empty() ? std::string_view() : leaf.back().key;
    const std::size_t stored = storedKeyBytes(previous, key, trailByte_);
    const std::uint32_t maxRecNo = std::max(leafMaxRecNo_, recNo);
    const std::size_t needed =
        (leaf.size() + 1) * leafEntryWidth(keyLength_, maxRecNo) + leafKeyBytes_ + stored;
    if (needed > kLeafSpace && !leaf.empty()) {
        const std::uint32_t next = allocate();
        flushPage(0, next, false);
        leafKeyBytes_ = storedKeyBytes({}, key, trailByte_);
        leafMaxRecNo_ = recNo;
    } else {
        leafKeyBytes_ += stored;
        leafMaxRecNo_ = maxRecNo;
    }
    levels_[0].leaf.push_back({std::string(key), recNo});
}

std::uint32_t TreeBuilder::finish() {
    for (std::size_t level = 0;; ++level) {
        const bool top = level + 1 == levels_.size();
        if (top && levels_[level].pagesWritten == 0) {
            const std::uint32_t root = levels_[level].current;
            flushPage(level, kNone, true);
            return root;
        }
        flushPage(level, kNone, false);
    }
}

namespace {

constexpr std::size_t kHeaderSize = 1024;
constexpr std::uint8_t kCompact = 0x20, kCompound = 0x40, kStructure = 0x80;

void writeLe(char* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string tagHeader(std::uint32_t root, int keyLength, std::uint8_t options,
                      const std::string& expression) {
    if (expression.size() + 2 > kHeaderSize - 512) {
        throw Error(Error::Kind::Expression, "The key expression is too long for an index");
    }
    std::string h(kHeaderSize, '\0');
    writeLe(h.data(), root, 4);
    writeLe(h.data() + 4, kNone, 4);  // no free list
    writeLe(h.data() + 12, static_cast<std::uint32_t>(keyLength), 2);
    h[14] = static_cast<char>(options);
    h[15] = 1;  // signature
    const auto keyPool = static_cast<std::uint32_t>(expression.size() + 1);
    writeLe(h.data() + 504, keyPool + 1, 2);  // key and (empty) FOR expression
    writeLe(h.data() + 506, 1, 2);
    writeLe(h.data() + 510, keyPool, 2);
    std::memcpy(h.data() + 512, expression.data(), expression.size());
    return h;
}

std::string directoryKey(const std::string& name) {
    std::string key(10, ' ');
    for (std::size_t i = 0; i < name.size() && i < 10; ++i) {
        char c = name[i];
        key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return key;
}

}  // namespace

void writeCompoundIndex(const std::filesystem::path& path, const std::vector<TagInfo>& tags,
                        const std::vector<SortedEntries>& entries) {
    if (tags.size() != entries.size()) throw Error(Error::Kind::State, "Tags and entries differ");
    const std::filesystem::path temp = path.string() + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    try {
        File out(temp, File::Mode::CreateNew);
        std::uint64_t end = kHeaderSize;  // the directory's header comes first
        std::vector<std::pair<std::string, std::uint32_t>> directory;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            const std::uint32_t headerOffset = static_cast<std::uint32_t>(end);
            TreeBuilder tree(tags[i].keyLength, tags[i].trailByte,
                             static_cast<std::uint32_t>(end + kHeaderSize));
            std::string_view key;
            std::uint32_t recNo = 0;
            while (entries[i](key, recNo)) tree.add(key, recNo);
            const std::uint32_t root = tree.finish();
            const std::string header =
                tagHeader(root, tags[i].keyLength, kCompact | kCompound, tags[i].expression);
            out.writeAt(end, header.data(), header.size());
            out.writeAt(end + kHeaderSize, tree.image().data(), tree.image().size());
            end += kHeaderSize + tree.image().size();
            directory.emplace_back(directoryKey(tags[i].name), headerOffset);
        }
        std::sort(directory.begin(), directory.end());
        for (std::size_t i = 1; i < directory.size(); ++i) {
            if (directory[i].first == directory[i - 1].first) {
                throw Error(Error::Kind::State, "Two tags are named " + directory[i].first);
            }
        }
        TreeBuilder dirTree(10, ' ', static_cast<std::uint32_t>(end));
        for (const auto& [key, offset] : directory) dirTree.add(key, offset);
        const std::uint32_t root = dirTree.finish();
        out.writeAt(end, dirTree.image().data(), dirTree.image().size());
        const std::string header = tagHeader(root, 10, kCompact | kCompound | kStructure, "");
        out.writeAt(0, header.data(), header.size());
        out.sync();
        out.close();
        std::filesystem::rename(temp, path);
    } catch (...) {
        std::filesystem::remove(temp, ec);
        throw;
    }
}

}  // namespace xbase
