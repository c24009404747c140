// The leaf codec for keys side by side writes the very bytes the entry-wise
// codec writes, reads back what that one reads, and refuses the same things.
#include <random>

#include <gtest/gtest.h>

#include "xbase/cdx_node.h"
#include "xbase/error.h"

using namespace xbase;
using namespace xbase::cdx;

namespace {

// Greedily filled leaves of sorted keys of mixed shapes.
std::vector<std::vector<LeafEntry>> sampleLeaves(int keyLength, char trailByte, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<LeafEntry> all;
    for (int i = 0; i < 600; ++i) {
        std::string key(static_cast<std::size_t>(keyLength), trailByte);
        const int used = static_cast<int>(rng() % (keyLength + 1));
        for (int k = 0; k < used; ++k) key[static_cast<std::size_t>(k)] = "A \xC9\0Z"[rng() % 5];
        all.push_back(
            {key, static_cast<std::uint32_t>(rng() % 7 == 0 ? rng() % (1u << 25) : rng() % 900)});
    }
    std::sort(all.begin(), all.end(), [](const LeafEntry& a, const LeafEntry& b) {
        return a.key != b.key ? a.key < b.key : a.recNo < b.recNo;
    });
    std::vector<std::vector<LeafEntry>> leaves(1);
    for (const LeafEntry& e : all) {
        leaves.back().push_back(e);
        if (leafBytes(leaves.back(), keyLength, trailByte) > kLeafSpace) {
            leaves.back().pop_back();
            leaves.push_back({e});
        }
    }
    leaves.push_back({});  // an empty leaf too
    return leaves;
}

}  // namespace

TEST(CdxLeafKeys, MatchesTheEntryWiseCodec) {
    for (const int keyLength : {1, 7, 30, 240}) {
        for (const char trailByte : {' ', '\0'}) {
            SCOPED_TRACE("key length " + std::to_string(keyLength) + ", trail " +
                         std::to_string(int(trailByte)));
            for (const auto& leaf : sampleLeaves(keyLength, trailByte, 3 + keyLength)) {
                std::string keys;
                std::vector<std::uint32_t> recNos;
                for (const LeafEntry& e : leaf) {
                    keys += e.key;
                    recNos.push_back(e.recNo);
                }
                const NodeHeader header{kLeaf, 0, 0x600, kNone};
                char expected[kPageSize], actual[kPageSize];
                encodeLeaf(expected, header, leaf, keyLength, trailByte);
                encodeLeafKeys(actual, header, keys, recNos, keyLength, trailByte);
                ASSERT_EQ(std::string(actual, kPageSize), std::string(expected, kPageSize));

                std::string keysBack = "stale";
                std::vector<std::uint32_t> recNosBack = {1, 2};
                decodeLeafKeys(actual, keyLength, trailByte, keysBack, recNosBack);
                EXPECT_EQ(keysBack, keys);
                EXPECT_EQ(recNosBack, recNos);
            }
        }
    }
}

// Record numbers wide enough that whole bytes would leave more than 32 bits
// for them: the record number field stays at 32 bits, and both readers read it.
TEST(CdxLeafKeys, WideRecordNumbersStayReadable) {
    for (const int keyLength : {1, 7, 30, 100, 240}) {
        for (const std::uint32_t recNo : {1u << 25, 1u << 30, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::to_string(keyLength) + " " + std::to_string(recNo));
            const auto width = static_cast<std::size_t>(keyLength);
            const std::string keys = std::string(width, 'A') + std::string(width - 1, 'A') + "B";
            const std::vector<std::uint32_t> recNos = {recNo, 3};
            char page[kPageSize];
            encodeLeafKeys(page, {}, keys, recNos, keyLength, ' ');
            const std::vector<LeafEntry> entries = decodeLeaf(page, keyLength, ' ');
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0].recNo, recNo);
            EXPECT_EQ(entries[1].key, keys.substr(static_cast<std::size_t>(keyLength)));
            EXPECT_EQ(entries[1].recNo, 3u);
        }
    }
}

TEST(CdxLeafKeys, RefusesWhatTheEntryWiseCodecRefuses) {
    const int keyLength = 8;
    // Too many keys for one leaf, and keys of the wrong length.
    std::string keys;
    std::vector<std::uint32_t> recNos;
    for (std::uint32_t i = 0; i < 200; ++i) {
        keys += "KEY" + std::to_string(10000 + i);
        recNos.push_back(i);
    }
    char page[kPageSize];
    EXPECT_THROW(encodeLeafKeys(page, {}, keys, recNos, keyLength, ' '), Error);
    EXPECT_THROW(encodeLeafKeys(page, {}, "SHORT", {1}, keyLength, ' '), Error);

    // Damaged pages: each change makes both decoders throw Error(Format).
    encodeLeafKeys(page, {}, keys.substr(0, 80), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, keyLength, ' ');
    const std::vector<std::pair<int, char>> damage = {
        {0, 4},        // attributes
        {0, 0},        // not a leaf
        {2, 100},      // key count
        {23, 0},       // entry width 0
        {23, 9},       // entry width 9
        {20, 40},      // record number bits
        {26, '\xFF'},  // first entry's counts
    };
    for (const auto& [at, value] : damage) {
        SCOPED_TRACE("byte " + std::to_string(at));
        char broken[kPageSize];
        std::copy(page, page + kPageSize, broken);
        broken[at] = value;
        std::string k;
        std::vector<std::uint32_t> r;
        EXPECT_THROW(decodeLeaf(broken, keyLength, ' '), Error);
        EXPECT_THROW(decodeLeafKeys(broken, keyLength, ' ', k, r), Error);
    }
}
