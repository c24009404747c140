#include "xbase/cdx_node.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "xbase/error.h"

using namespace xbase;
using namespace xbase::cdx;

namespace {

std::string padded(std::string s, int length) {
    s.resize(static_cast<std::size_t>(length), ' ');
    return s;
}

// Fills a leaf greedily with entries from the list, as a bulk build does.
std::vector<LeafEntry> fillLeaf(const std::vector<LeafEntry>& all, std::size_t& next,
                                int keyLength) {
    std::vector<LeafEntry> leaf;
    while (next < all.size()) {
        leaf.push_back(all[next]);
        if (leafBytes(leaf, keyLength, ' ') > kLeafSpace) {
            leaf.pop_back();
            break;
        }
        ++next;
    }
    return leaf;
}

}  // namespace

TEST(CdxNode, LeafRoundTripsKeysOfEveryShape) {
    const int keyLength = 12;
    const std::vector<LeafEntry> entries = {
        {padded("", keyLength), 1},  // all blanks
        {padded("", keyLength), 2},  // duplicate of an all-blank key
        {padded("JO", keyLength), 3},
        {padded("JONES", keyLength), 0xFFFFFF},  // shares "JO"
        {padded("JONES", keyLength), 7},         // whole duplicate
        {padded("JONES  X", keyLength), 8},      // inner blanks kept
        {padded("J\xC9R\xD4ME", keyLength), 9},  // Windows-1252 bytes
        {std::string(keyLength, 'Z'), 10},       // no trailing blanks
    };
    char page[kPageSize];
    NodeHeader header{kLeaf | kRoot, 0, 0x400, kNone};
    encodeLeaf(page, header, entries, keyLength, ' ');
    const NodeHeader back = readHeader(page);
    EXPECT_TRUE(back.isLeaf());
    EXPECT_TRUE(back.isRoot());
    EXPECT_EQ(back.left, 0x400u);
    EXPECT_EQ(back.right, kNone);
    const std::vector<LeafEntry> decoded = decodeLeaf(page, keyLength, ' ');
    ASSERT_EQ(decoded.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(decoded[i].key, entries[i].key) << i;
        EXPECT_EQ(decoded[i].recNo, entries[i].recNo) << i;
    }
}

TEST(CdxNode, LargeRecordNumbersRoundTripForEveryKeyLength) {
    // Wide record numbers with narrow counts once gave a record field over
    // 32 bits, which no reader accepts.
    for (int keyLength : {1, 2, 5, 7, 10, 100, 240}) {
        for (std::uint32_t recNo : {1u << 25, (1u << 27) + 5, 0xFFFFFFFEu}) {
            SCOPED_TRACE(std::to_string(keyLength) + " " + std::to_string(recNo));
            const std::vector<LeafEntry> entries = {{padded("A", keyLength), 1},
                                                    {padded("B", keyLength), recNo}};
            char page[kPageSize];
            encodeLeaf(page, NodeHeader{kLeaf, 0, kNone, kNone}, entries, keyLength, ' ');
            const std::vector<LeafEntry> decoded = decodeLeaf(page, keyLength, ' ');
            ASSERT_EQ(decoded.size(), 2u);
            EXPECT_EQ(decoded[1].recNo, recNo);
        }
    }
}

TEST(CdxNode, LeavesFillUpToTheirSpaceAndNoFurther) {
    std::mt19937 rng(11);
    for (int keyLength : {1, 10, 60, 240}) {
        std::vector<LeafEntry> all;
        for (std::uint32_t n = 1; n <= 2000; ++n) {
            std::string key(static_cast<std::size_t>(keyLength), ' ');
            const int used = static_cast<int>(rng() % (keyLength + 1));
            for (int k = 0; k < used; ++k) key[k] = "ABC"[rng() % 3];
            all.push_back({key, n * 97});
        }
        std::sort(all.begin(), all.end(),
                  [](const LeafEntry& a, const LeafEntry& b) { return a.key < b.key; });
        std::size_t next = 0;
        while (next < all.size()) {
            const std::size_t first = next;
            std::vector<LeafEntry> leaf = fillLeaf(all, next, keyLength);
            ASSERT_FALSE(leaf.empty()) << keyLength;
            char page[kPageSize];
            encodeLeaf(page, NodeHeader{kLeaf, 0, kNone, kNone}, leaf, keyLength, ' ');
            const auto decoded = decodeLeaf(page, keyLength, ' ');
            ASSERT_EQ(decoded.size(), leaf.size());
            for (std::size_t i = 0; i < leaf.size(); ++i) {
                ASSERT_EQ(decoded[i].key, all[first + i].key);
                ASSERT_EQ(decoded[i].recNo, all[first + i].recNo);
            }
            if (next < all.size()) {
                leaf.push_back(all[next]);
                EXPECT_THROW(encodeLeaf(page, NodeHeader{}, leaf, keyLength, ' '), Error);
            }
        }
    }
}

TEST(CdxNode, InteriorRoundTripsAndKnowsItsCapacity) {
    const int keyLength = 60;
    std::vector<InteriorEntry> entries;
    for (std::uint32_t i = 0; i < interiorCapacity(keyLength); ++i) {
        entries.push_back({padded("KEY" + std::to_string(i), keyLength), i + 1, 1024 + 512 * i});
    }
    EXPECT_EQ(entries.size(), 7u);  // (512 - 12) / (60 + 8)
    char page[kPageSize];
    encodeInterior(page, NodeHeader{kRoot, 0, kNone, kNone}, entries, keyLength);
    const auto decoded = decodeInterior(page, keyLength);
    ASSERT_EQ(decoded.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(decoded[i].key, entries[i].key);
        EXPECT_EQ(decoded[i].recNo, entries[i].recNo);
        EXPECT_EQ(decoded[i].child, entries[i].child);
    }
    entries.push_back(entries.back());
    EXPECT_THROW(encodeInterior(page, NodeHeader{}, entries, keyLength), Error);
}

// Whatever bytes a node holds, decoding gives entries or a Format error,
// never a read outside the page (the sanitizer build checks that).
TEST(CdxNode, DamagedNodesAreRefused) {
    std::mt19937 rng(5);
    char page[kPageSize];
    std::vector<LeafEntry> good = {{padded("AB", 8), 1}, {padded("ABC", 8), 2}};
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        encodeLeaf(page, NodeHeader{kLeaf, 0, kNone, kNone}, good, 8, ' ');
        // Spoil a few bytes of the header or the entries.
        for (int k = 0; k < 3; ++k) page[rng() % 40] = static_cast<char>(rng());
        try {
            for (const auto& e : decodeLeaf(page, 8, ' ')) EXPECT_EQ(e.key.size(), 8u);
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Format);
            ++refused;
        }
        try {
            decodeInterior(page, 8);
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Format);
        }
    }
    EXPECT_GT(refused, 0);
}
