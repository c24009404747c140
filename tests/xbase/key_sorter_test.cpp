#include "xbase/key_sorter.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

using namespace xbase;

// Sorted order is by key bytes as unsigned, equal keys by record number, for
// keys shorter and longer than the eight-byte prefix.
TEST(KeySorter, OrdersByKeyThenRecordNumber) {
    std::mt19937 rng(3);
    for (int keyLength : {1, 3, 8, 12, 60}) {
        KeySorter sorter(keyLength, 10);  // grows past its first guess
        std::vector<std::pair<std::string, std::uint32_t>> model;
        for (std::uint32_t n = 1; n <= 5000; ++n) {
            std::string key(static_cast<std::size_t>(keyLength), ' ');
            // Few distinct bytes, so long shared prefixes and duplicates occur.
            for (char& c : key) c = "AB\xE9 "[rng() % 4];
            std::uint32_t recNo = static_cast<std::uint32_t>(rng() % 0x1000000) + n * 7;
            std::copy(key.begin(), key.end(), sorter.add(recNo));
            model.emplace_back(key, recNo);
        }
        sorter.sort();
        std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) {
            int c = std::memcmp(a.first.data(), b.first.data(), a.first.size());
            return c != 0 ? c < 0 : a.second < b.second;
        });
        ASSERT_EQ(sorter.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(sorter.key(i), model[i].first) << keyLength << " at " << i;
            ASSERT_EQ(sorter.recNo(i), model[i].second) << keyLength << " at " << i;
        }
    }
}

// Record numbers as a scan adds them (one after another, so equal keys keep
// the order added), numbers with gaps, and numbers out of order, sorted in
// one shared workspace and in room lent by the caller that the entries
// outgrow.
TEST(KeySorter, SharedWorkspaceAndLentRoomKeepTheOrder) {
    enum class Numbers { Consecutive, Gaps, Shuffled };
    struct Case {
        int keyLength;
        std::size_t count;
        Numbers numbers;
    };
    const std::vector<Case> cases = {
        {1, 3000, Numbers::Consecutive}, {20, 5000, Numbers::Consecutive},
        {60, 2000, Numbers::Gaps},       {9, 40, Numbers::Consecutive},
        {33, 4000, Numbers::Shuffled},   {240, 1500, Numbers::Consecutive},
        {16, 0, Numbers::Consecutive},
    };
    std::mt19937 rng(5);
    KeySorter::Workspace workspace;
    std::vector<char> lent(4096);
    for (const Case& c : cases) {
        std::vector<std::uint32_t> numbers(c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            numbers[i] = static_cast<std::uint32_t>(
                c.numbers == Numbers::Gaps ? 3 * i + 1 + rng() % 3 : 17 + i);
        }
        if (c.numbers == Numbers::Shuffled) std::shuffle(numbers.begin(), numbers.end(), rng);
        KeySorter sorter(c.keyLength, lent.data(), lent.size());
        std::vector<std::pair<std::string, std::uint32_t>> model;
        for (std::uint32_t recNo : numbers) {
            // Long runs of equal bytes, so whole keys repeat and prefixes of
            // eight bytes and more tie.
            std::string key(static_cast<std::size_t>(c.keyLength), ' ');
            for (std::size_t k = 0; k < key.size(); ++k) {
                if (rng() % 7 == 0) key[k] = "AZ\xC9\x01"[rng() % 4];
            }
            std::copy(key.begin(), key.end(), sorter.add(recNo));
            model.emplace_back(key, recNo);
        }
        sorter.sort(workspace);
        std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) {
            int cmp = std::memcmp(a.first.data(), b.first.data(), a.first.size());
            return cmp != 0 ? cmp < 0 : a.second < b.second;
        });
        ASSERT_EQ(sorter.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(sorter.key(i), model[i].first) << c.keyLength << " at " << i;
            ASSERT_EQ(sorter.recNo(i), model[i].second) << c.keyLength << " at " << i;
        }
    }
}
