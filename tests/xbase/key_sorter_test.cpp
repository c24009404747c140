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
