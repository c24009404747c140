// Compound indexes we write are read by an independent reader (Perl XBase's
// index_dump) in our order, with our record numbers.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "index_dump.h"
#include "temp_dir.h"
#include "xbase/cdx_writer.h"
#include "xbase/index_key.h"
#include "xbase/key_sorter.h"
#include "xbase/table.h"

using namespace xbase;

namespace {

using indexdump::dumpTag;
using Entries = indexdump::Entries;

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TEST(CdxInterop, IndependentReaderWalksOurTagsInOrder) {
    ASSERT_EQ(std::system("command -v index_dump >/dev/null"), 0)
        << "index_dump is missing: run scripts/setup (Debian libdbd-xbase-perl)";
    TempDir dir;
    Table table = Table::create(dir / "t.dbf", {{"LNAME", FieldType::Character, 20, 0},
                                                {"FNAME", FieldType::Character, 20, 0},
                                                {"ISDEL", FieldType::Logical, 1, 0}});
    std::mt19937 rng(42);
    const std::vector<std::string> last = {"Smith", "Jones",    "Jonés",   "Brown",
                                           "",      "Ödegaard", "O'Brien", "jones"};
    for (int i = 0; i < 3000; ++i) {  // enough for three levels of nodes
        table.append();
        table.setString("LNAME", last[rng() % last.size()] + std::to_string(rng() % 50));
        table.setString("FNAME", std::string(1 + rng() % 5, static_cast<char>('a' + rng() % 26)));
        table.setLogical(2, rng() % 3 == 0);
    }
    table.flush();

    const std::vector<TagInfo> tags = {{"name", "UPPER(LNAME-FNAME)", 0, ' '},
                                       {"LNAME", "UPPER(LNAME)", 0, ' '},
                                       {"ISDEL", "ISDEL", 0, ' '}};
    std::vector<TagInfo> built;
    std::vector<std::unique_ptr<KeySorter>> sorters;
    for (const TagInfo& tag : tags) {
        KeyBuilder keys(tag.expression, table.layout(), table.codePage());
        auto sorter = std::make_unique<KeySorter>(keys.keyLength());
        table.scan([&](const RecordView& r) {
            keys.build(r, sorter->add(r.recNo));
            return true;
        });
        sorter->sort();
        built.push_back({tag.name, tag.expression, keys.keyLength(), ' '});
        sorters.push_back(std::move(sorter));
    }
    std::vector<std::size_t> next(tags.size(), 0);
    std::vector<SortedEntries> sources;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        sources.push_back([&, i](std::string_view& key, std::uint32_t& recNo) {
            if (next[i] == sorters[i]->size()) return false;
            key = sorters[i]->key(next[i]);
            recNo = sorters[i]->recNo(next[i]++);
            return true;
        });
    }
    writeCompoundIndex(dir / "t.cdx", built, sources);

    for (std::size_t i = 0; i < tags.size(); ++i) {
        Entries expected;
        for (std::size_t k = 0; k < sorters[i]->size(); ++k) {
            expected.emplace_back(withoutTrailingBlanks(std::string(sorters[i]->key(k))),
                                  sorters[i]->recNo(k));
        }
        // The reader gives keys as stored, without their trailing blanks.
        const Entries dumped =
            dumpTag(dir / "t.cdx", built[i].name == "name" ? "NAME" : built[i].name);
        ASSERT_EQ(dumped.size(), expected.size()) << tags[i].name;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(withoutTrailingBlanks(dumped[k].first), expected[k].first)
                << tags[i].name << " " << k;
            ASSERT_EQ(dumped[k].second, expected[k].second) << tags[i].name << " " << k;
        }
    }
}

// A writer dropped before commit() leaves the file at the path as it was and
// no temporary file; after commit() the new file is in place. A tree laid
// out from offset 0 is moved to where the writer puts it.
TEST(CdxInterop, WriterReplacesTheFileOnlyOnCommit) {
    ASSERT_EQ(std::system("command -v index_dump >/dev/null"), 0)
        << "index_dump is missing: run scripts/setup (Debian libdbd-xbase-perl)";
    TempDir dir;
    const std::filesystem::path path = dir / "t.cdx";
    writeFileBytes(path, "old");
    const TagInfo tag{"K", "K", 6, ' '};
    Entries expected;
    auto tree = [&] {
        TreeBuilder t(tag.keyLength, ' ', 0);
        expected.clear();
        for (std::uint32_t n = 1; n <= 2000; ++n) {  // a few leaves and an interior node
            char key[7];
            std::snprintf(key, sizeof key, "%-6u", n * 7 % 1000);
            expected.emplace_back(key, n);
        }
        std::sort(expected.begin(), expected.end());
        for (const auto& [key, recNo] : expected) t.add(key, recNo);
        t.finish();
        return t;
    };
    {
        CompoundIndexWriter writer(path);
        TreeBuilder t = tree();
        writer.addTag(tag, t);
    }
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "t.cdx.tmp"));

    CompoundIndexWriter writer(path);
    TreeBuilder t = tree();
    writer.addTag(tag, t);
    writer.commit();
    const Entries dumped = dumpTag(path, "K");
    ASSERT_EQ(dumped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(withoutTrailingBlanks(dumped[i].first), withoutTrailingBlanks(expected[i].first));
        EXPECT_EQ(dumped[i].second, expected[i].second);
    }
}
