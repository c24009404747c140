// Tags with a FOR expression, UNIQUE tags and descending tags: built, kept up
// through record writes, walked, and kept through every kind of rebuild.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "index_dump.h"
#include "table_walk.h"
#include "temp_dir.h"
#include "xbase/byte_order.h"
#include "xbase/cdx_writer.h"
#include "xbase/index_file.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

using xbase::tabletest::walk;

struct Row {
    std::string name, city;
    bool active = false;
};

using Rows = std::map<std::uint32_t, Row>;

// One tag of the fixture with what it should hold, as a predicate on rows.
struct TagCase {
    const char* name;
    const char* forExpression;
    bool unique, descending;
    std::function<bool(const Row&)> holds;
};

const std::vector<TagCase>& tagCases() {
    static const std::vector<TagCase> cases = {
        {"PLAIN", "", false, false, [](const Row&) { return true; }},
        {"ACT", "ACTIVE", false, false, [](const Row& r) { return r.active; }},
        {"UNQ", "", true, false, [](const Row&) { return true; }},
        {"DSC", "", false, true, [](const Row&) { return true; }},
        {"ALL", "CITY = \"ROME\"", true, true, [](const Row& r) { return r.city == "ROME"; }},
    };
    return cases;
}

TagDefinition definitionFor(const TagCase& c) {
    TagDefinition tag(c.name, "NAME", c.forExpression);
    tag.unique = c.unique;
    tag.descending = c.descending;
    return tag;
}

std::vector<TagDefinition> definitions() {
    std::vector<TagDefinition> out;
    for (const TagCase& c : tagCases()) out.push_back(definitionFor(c));
    return out;
}

std::string padded(std::string s, std::size_t width = 6) {
    s.resize(width, ' ');
    return s;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The tag's entries in the tree's own (ascending) order.
std::vector<std::pair<std::string, std::uint32_t>> treeEntries(const Rows& rows,
                                                               const TagCase& tag) {
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (const auto& [n, row] : rows) {
        if (tag.holds(row)) entries.emplace_back(padded(row.name), n);
    }
    std::sort(entries.begin(), entries.end());
    if (tag.unique) {
        auto sameKey = [](const auto& a, const auto& b) { return a.first == b.first; };
        entries.erase(std::unique(entries.begin(), entries.end(), sameKey), entries.end());
    }
    return entries;
}

// Record numbers in the order a walk through the tag meets them.
std::vector<std::uint32_t> walkOrder(const Rows& rows, const TagCase& tag) {
    std::vector<std::uint32_t> out;
    for (const auto& entry : treeEntries(rows, tag)) out.push_back(entry.second);
    if (tag.descending) std::reverse(out.begin(), out.end());
    return out;
}

void put(Table& t, const Row& row) {
    t.setString("NAME", row.name);
    t.setString("CITY", row.city);
    t.setLogical(t.requireField("ACTIVE"), row.active);
    t.commit();
}

// Seven records; BOB and ANN come more than once.
Rows initialRows() {
    return {{1, {"BOB", "ROME", true}}, {2, {"ANN", "OSLO", false}}, {3, {"BOB", "LIMA", true}},
            {4, {"CY", "ROME", true}},  {5, {"ANN", "ROME", true}},  {6, {"DEE", "OSLO", false}},
            {7, {"BOB", "ROME", false}}};
}

Table makeTable(const fs::path& path, const Rows& rows) {
    Table table = Table::create(path, {{"NAME", FieldType::Character, 6, 0},
                                       {"CITY", FieldType::Character, 6, 0},
                                       {"ACTIVE", FieldType::Logical, 1, 0}});
    for (const auto& [n, row] : rows) {
        table.append();
        put(table, row);
    }
    return table;
}

class IndexTagFlags : public ::testing::Test {
protected:
    void edit(std::uint32_t n, const Row& row) {
        table_.go(n);
        put(table_, row);
        rows_[n] = row;
    }

    // Every tag, walked both ways, against the rows.
    void checkOrders() {
        for (const TagCase& tag : tagCases()) {
            SCOPED_TRACE(tag.name);
            ASSERT_GT(table_.setOrder(tag.name), 0);
            const std::vector<std::uint32_t> expected = walkOrder(rows_, tag);
            EXPECT_EQ(walk(table_, false), expected);
            EXPECT_EQ(walk(table_, true), expected);
        }
    }

    void checkDefinitions() {
        const std::vector<TagInfo> tags = table_.tags();
        ASSERT_GE(tags.size(), tagCases().size());
        for (std::size_t i = 0; i < tagCases().size(); ++i) {
            const TagCase& c = tagCases()[i];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(tags[i].name, c.name);
            EXPECT_EQ(tags[i].forExpression, c.forExpression);
            EXPECT_EQ(tags[i].unique, c.unique);
            EXPECT_EQ(tags[i].descending, c.descending);
        }
    }

    TempDir dir_;
    fs::path path_ = dir_ / "t.dbf";
    Rows rows_ = initialRows();
    Table table_ = makeTable(path_, rows_);
};

}  // namespace

// Records move in and out of a FOR tag; a UNIQUE tag's key passes to the next
// record when its holder gives it up, and back when the holder returns.
TEST_F(IndexTagFlags, TagsHoldTheRightRecordsAfterBuildAndEveryEdit) {
    table_.createIndex(definitions());
    checkOrders();
    struct Edit {
        const char* what;
        std::uint32_t recNo;  // 0 appends
        Row row;
    };
    const std::vector<Edit> edits = {
        {"the holder of BOB leaves it", 1, {"ZED", "ROME", true}},
        {"a record leaves the FOR", 3, {"BOB", "LIMA", false}},
        {"a record enters the FOR", 2, {"ANN", "OSLO", true}},
        {"the first BOB returns", 1, {"BOB", "ROME", true}},
        {"the last ANN in ROME leaves", 5, {"ANN", "OSLO", true}},
        {"an appended ANN in ROME", 0, {"ANN", "ROME", true}},
        {"the holder of ANN renamed", 2, {"AAA", "OSLO", true}},
        {"a record out of every FOR moves", 6, {"ABE", "LIMA", false}},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        if (e.recNo == 0) {
            table_.append();
            put(table_, e.row);
            rows_[table_.recNo()] = e.row;
        } else {
            edit(e.recNo, e.row);
        }
        checkOrders();
    }
}

// Rewriting the index used to drop these properties of the tags it rebuilt.
TEST_F(IndexTagFlags, RebuildsKeepEachTagsForUniqueAndDirection) {
    table_.createIndex(definitions());
    const std::vector<std::pair<const char*, std::function<void()>>> rebuilds = {
        {"reopened",
         [&] {
             table_.close();
             table_ = Table::open(path_);
         }},
        {"another tag created", [&] { table_.createTag("CITY", "CITY"); }},
        {"a tag added to the file",
         [&] {
             table_.close();
             IndexFile::open(dir_ / "t.cdx", true)
                 ->addTag(TagInfo("EMPTY", "CITY", 6),
                          [](std::string_view&, std::uint32_t&) { return false; });
             table_ = Table::open(path_);
         }},
        {"reindexed", [&] { table_.reindex(); }},
        {"packed", [&] { table_.pack(); }},
    };
    for (const auto& [what, rebuild] : rebuilds) {
        SCOPED_TRACE(what);
        rebuild();
        ASSERT_EQ(table_.indexState(), IndexState::Open);
        checkDefinitions();
        checkOrders();
    }
}

// A seek in a descending order finds the first key of the walk that starts
// with the value; a miss with SoftSeek lands on the next smaller key.
TEST_F(IndexTagFlags, DescendingSeekLandsInTheWalksDirection) {
    table_.createIndex(definitions());
    table_.setOrder("DSC");
    struct Case {
        const char* key;
        bool soft, found;
        std::uint32_t lands;  // 0 for the end
    };
    const std::vector<Case> cases = {
        {"BOB", false, true, 7},  // equal keys walk down by record number too
        {"B", false, true, 7},   {"C", false, true, 4}, {"BZ", false, false, 0},
        {"BZ", true, false, 7},  {"Z", true, false, 6}, {"AAA", true, false, 0},
        {"", false, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        table_.setSoftSeek(c.soft);
        EXPECT_EQ(table_.seek(c.key), c.found);
        if (c.lands == 0) {
            EXPECT_TRUE(table_.eof());
        } else {
            EXPECT_EQ(table_.recNo(), c.lands);
        }
    }
    table_.setSoftSeek(false);
    ASSERT_TRUE(table_.seek("BOB"));
    table_.next();
    EXPECT_EQ(table_.recNo(), 3u);
    table_.setScope("B", "C");  // scopes keep their meaning as a range of keys
    EXPECT_EQ(walk(table_, false), (std::vector<std::uint32_t>{4, 7, 3, 1}));
}

// A FOR expression that does not compile, or is not logical, for the table
// leaves the index unusable, as a bad key expression does.
TEST_F(IndexTagFlags, UnusableForExpressionDamagesTheIndex) {
    table_.close();
    for (const char* bad : {"NOSUCH", "NAME", "ACTIVE .AND."}) {
        SCOPED_TRACE(bad);
        TagInfo tag("BAD", "NAME", 6);
        tag.forExpression = bad;
        writeCompoundIndex(dir_ / "t.cdx", {tag},
                           {[](std::string_view&, std::uint32_t&) { return false; }});
        Table table = Table::open(path_);
        EXPECT_EQ(table.indexState(), IndexState::Damaged);
        EXPECT_FALSE(table.indexProblem().empty());
        std::vector<std::uint32_t> natural;
        for (const auto& entry : rows_) natural.push_back(entry.first);
        EXPECT_EQ(walk(table, false), natural);
    }
}

// Each tag's header as the format documents it (options at 14, direction at
// 502, pool lengths at 504/506/510, the key then the FOR expression from
// 512), and its entries as the independent reader sees them: the tree runs
// ascending even for a descending tag.
TEST_F(IndexTagFlags, OtherReadersFindTheFlagsAndEntries) {
    ASSERT_EQ(std::system("command -v index_dump >/dev/null"), 0)
        << "index_dump is missing: run scripts/setup (Debian libdbd-xbase-perl)";
    for (const TagCase& c : tagCases()) {
        SCOPED_TRACE(c.name);
        table_.createIndex({definitionFor(c)});
        const std::string file = readFileBytes(dir_ / "t.cdx");
        ASSERT_GE(file.size(), 2048u);
        const char* header = file.data() + 1024;  // the only tag's header
        const std::string forText = c.forExpression;
        std::uint8_t options = 0x60;
        if (c.unique) options |= 0x01;
        if (!forText.empty()) options |= 0x08;
        EXPECT_EQ(static_cast<std::uint8_t>(header[14]), options);
        EXPECT_EQ(bytes::readLe(header + 502, 2), c.descending ? 1u : 0u);
        EXPECT_EQ(bytes::readLe(header + 504, 2), 5u + forText.size() + 1);
        EXPECT_EQ(bytes::readLe(header + 506, 2), forText.size() + 1);
        EXPECT_EQ(bytes::readLe(header + 510, 2), 5u);
        EXPECT_EQ(std::string(header + 512, 5 + forText.size() + 2),
                  std::string("NAME\0", 5) + forText + std::string(2, '\0'));

        // The reader gives keys without their trailing blanks.
        indexdump::Entries expected = treeEntries(rows_, c), dumped;
        for (auto& entry : expected) entry.first = trimRight(entry.first);
        for (auto [key, n] : indexdump::dumpTag(dir_ / "t.cdx", c.name)) {
            dumped.emplace_back(trimRight(key), n);
        }
        EXPECT_EQ(dumped, expected);
    }
}
