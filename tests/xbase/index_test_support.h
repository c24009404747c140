#pragma once
// Helpers shared by the open-index tests: an ordered set as the model of a
// tag, walks, keys of awkward shapes, the independent reader, and raw looks
// into a file.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "index_dump.h"
#include "temp_dir.h"
#include "xbase/cdx_node.h"
#include "xbase/file_io.h"
#include "xbase/index_file.h"
#include "xbase/index_pages.h"
#include "xbase/tag_tree.h"

namespace xbase::indextest {

using Entry = std::pair<std::string, std::uint32_t>;
using Model = std::set<Entry>;
using Entries = std::vector<Entry>;

inline std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// What index_dump reads from one tag: keys as stored, without trailing blanks.
inline Entries dumpTag(const std::filesystem::path& cdx, const std::string& tag) {
    Entries out;
    for (auto& [key, recNo] : indexdump::dumpTag(cdx, tag)) {
        out.emplace_back(withoutTrailingBlanks(key), recNo);
    }
    return out;
}

inline SortedEntries fromVector(const Entries& entries) {
    auto next = std::make_shared<std::size_t>(0);
    return [&entries, next](std::string_view& key, std::uint32_t& recNo) {
        if (*next == entries.size()) return false;
        key = entries[*next].first;
        recNo = entries[(*next)++].second;
        return true;
    };
}

inline Entries walkForward(IndexFile& index, std::size_t tag) {
    Entries out;
    TagCursor c = index.cursor(tag);
    for (bool ok = c.first(); ok; ok = c.next()) out.emplace_back(c.key(), c.recNo());
    return out;
}

inline Entries walkBackward(IndexFile& index, std::size_t tag) {
    Entries out;
    TagCursor c = index.cursor(tag);
    for (bool ok = c.last(); ok; ok = c.prior()) out.emplace_back(c.key(), c.recNo());
    std::reverse(out.begin(), out.end());
    return out;
}

// Keys of the shapes that compress differently: shared stems, trailing and
// inner blanks, all blanks, Windows-1252 letters, and (for long keys) a tail
// that does not compress, so the tree grows several levels.
class KeyMaker {
public:
    KeyMaker(int keyLength, unsigned seed) : keyLength_(keyLength), rng_(seed) {}

    std::string key() {
        static const std::vector<std::string> stems = {"",
                                                       "SMITH",
                                                       "SM",
                                                       "JONES",
                                                       "J\xC9R\xD4ME",
                                                       "\xDC"
                                                       "BER",
                                                       "\x80U",
                                                       "O'BRIEN",
                                                       "A B",
                                                       "zz",
                                                       "M\xFCLLER",
                                                       "Z\xFF"};
        std::string k = stems[rng_() % stems.size()];
        if (!k.empty() && rng_() % 2) k += std::to_string(rng_() % 40);
        if (keyLength_ > 20 && !k.empty()) {
            for (int i = 0, n = static_cast<int>(rng_() % 30); i < n; ++i) {
                k += static_cast<char>('a' + rng_() % 26);
            }
        }
        k.resize(static_cast<std::size_t>(keyLength_), ' ');
        return k;
    }
    std::uint32_t recNo() {
        // Now and then a record number that needs a wider leaf entry.
        return rng_() % 50 == 0 ? 1 + rng_() % 0x3FFFFFF : 1 + rng_() % 3000;
    }
    std::mt19937& rng() { return rng_; }

private:
    int keyLength_;
    std::mt19937 rng_;
};

inline Entries asEntries(const Model& model) {
    return Entries(model.begin(), model.end());
}

// Seeks, each checked against the model's lower bound.
inline void checkSeeks(IndexFile& index, std::size_t tag, const Model& model, KeyMaker& keys) {
    TagCursor c = index.cursor(tag);
    for (int i = 0; i < 60; ++i) {
        std::string probe = keys.key();
        probe.resize(keys.rng()() % (probe.size() + 1));
        const auto expected = model.lower_bound({probe, 0});
        ASSERT_EQ(c.seek(probe), expected != model.end()) << "prefix '" << probe << "'";
        if (expected != model.end()) {
            EXPECT_EQ(Entry(c.key(), c.recNo()), *expected);
        }
    }
    for (int i = 0; i < 60; ++i) {
        Entry probe{keys.key(), keys.recNo()};
        if (i % 2 == 0 && !model.empty()) {
            probe = *std::next(model.begin(), static_cast<long>(keys.rng()() % model.size()));
        }
        const bool there = model.count(probe) == 1;
        ASSERT_EQ(c.seekEntry(probe.first, probe.second), there);
        if (there) {
            EXPECT_EQ(Entry(c.key(), c.recNo()), probe);
        }
        EXPECT_EQ(c.valid(), there);
    }
}

// Where a compound index keeps a tag's header, from its directory.
inline std::uint32_t tagHeaderOffset(const std::filesystem::path& file, const std::string& name) {
    File f(file, File::Mode::ReadOnly);
    cdx::PageCache pages(f, false);
    char header[1024];
    f.readExactly(0, header, sizeof header);
    std::uint32_t root = 0;
    for (int i = 3; i >= 0; --i) root = (root << 8) | static_cast<unsigned char>(header[i]);
    cdx::TagTree directory(pages, root, 10, ' ');
    std::string key = name;
    key.resize(10, ' ');
    const auto at = directory.seek(key);
    if (!at || directory.entry(*at).key != key) throw std::runtime_error("no tag " + name);
    return directory.entry(*at).recNo;
}

// How many levels the leftmost path of a tag goes down, read from the raw file.
inline int depthOf(const std::filesystem::path& file, std::uint32_t tagHeader) {
    const std::string bytes = readFileBytes(file);
    auto le32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const int keyLength = static_cast<unsigned char>(bytes[tagHeader + 12]) |
                          (static_cast<unsigned char>(bytes[tagHeader + 13]) << 8);
    std::uint32_t page = le32(tagHeader);
    int depth = 1;
    while (!cdx::readHeader(bytes.data() + page).isLeaf()) {
        page = cdx::decodeInterior(bytes.data() + page, keyLength).front().child;
        ++depth;
    }
    return depth;
}

inline std::uint32_t le32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

inline void putLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace xbase::indextest
