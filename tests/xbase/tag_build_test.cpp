// Bulk builds of a compound index: every tag read back by an independent
// reader (Perl XBase's index_dump) against keys the expression evaluator
// computes, whatever the memory budget and thread count.
#include "xbase/tag_build.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "index_dump.h"
#include "temp_dir.h"
#include "xbase/cdx_node.h"
#include "xbase/expression.h"

using namespace xbase;

namespace {

using indexdump::dumpTag;
using Entries = indexdump::Entries;

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The direct shapes (minus and plus joins, DELETED(), a logical and its
// negation) and one the evaluator builds.
const std::vector<TagDefinition> kTags = {
    {"name", "UPPER(LNAME-FNAME)"},
    {"LNAME", "UPPER(LNAME)+UPPER(FNAME)"},
    {"CITY", "UPPER(CITY)"},
    {"DELETED", "DELETED()"},
    {"ISDEL", "ISDEL"},
    {"NOTISDEL", "!ISDEL"},
    {"INITIALS", "LEFT(FNAME,1)+CITY"},
};

// Entries of a tag as the evaluator sees the table: key, then record number.
Entries expectedEntries(Table& table, const std::string& expression) {
    const Expression e = Expression::compile(expression, table.layout(), table.codePage());
    Entries entries;
    table.scan([&](const RecordView& r) {
        entries.emplace_back(e.evaluateKey(r), r.recNo);
        return true;
    });
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int c =
            std::memcmp(a.first.data(), b.first.data(), std::min(a.first.size(), b.first.size()));
        if (c != 0) return c < 0;
        if (a.first.size() != b.first.size()) return a.first.size() < b.first.size();
        return a.second < b.second;
    });
    for (auto& [key, recNo] : entries) key = withoutTrailingBlanks(key);
    return entries;
}

void expectTagsMatch(Table& table, const std::filesystem::path& cdx,
                     const std::vector<TagDefinition>& tags) {
    for (const TagDefinition& tag : tags) {
        std::string upper = tag.name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const Entries expected = expectedEntries(table, tag.expression);
        const Entries dumped = dumpTag(cdx, upper);
        ASSERT_EQ(dumped.size(), expected.size()) << tag.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(withoutTrailingBlanks(dumped[i].first), expected[i].first)
                << tag.name << " entry " << i;
            ASSERT_EQ(dumped[i].second, expected[i].second) << tag.name << " entry " << i;
        }
    }
}

// Header offsets of the tags in the tag directory (the first page after the
// last tag), by name.
std::vector<std::pair<std::string, std::uint32_t>> directory(const std::filesystem::path& cdx) {
    const std::string bytes = readFileBytes(cdx);
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t root = u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
    if (root + cdx::kPageSize > bytes.size()) {
        ADD_FAILURE() << "directory root outside the file";
        return {};
    }
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (const cdx::LeafEntry& e : cdx::decodeLeaf(bytes.data() + root, 10, ' ')) {
        out.emplace_back(withoutTrailingBlanks(e.key), e.recNo);
    }
    return out;
}

class TagBuild : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system("command -v index_dump >/dev/null"), 0)
            << "index_dump is missing: run scripts/setup (Debian libdbd-xbase-perl)";
        table_ = std::make_unique<Table>(
            Table::create(dir_ / "t.dbf", {{"LNAME", FieldType::Character, 20, 0},
                                           {"FNAME", FieldType::Character, 12, 0},
                                           {"CITY", FieldType::Character, 16, 0},
                                           {"ISDEL", FieldType::Logical, 1, 0},
                                           {"NOTES", FieldType::Memo, 10, 0}}));
    }

    // Names with Windows-1252 letters, ASCII on both sides of the letter
    // ranges, blanks, duplicates; some records marked deleted.
    void fill(int count) {
        std::mt19937 rng(11);
        const std::vector<std::string> last = {"Smith",  "jonés",   "Jones", "Ödegaard", "",
                                               "Müller", "o'brien", "@[`{",  "ÆØÅ æøå",  "zz~"};
        const std::vector<std::string> first = {"Ann", "ÉLISE", "zoë", "", "bob", "Ñandú"};
        const std::vector<std::string> city = {"Århus", "Berlin", "berlin", "São Paulo", ""};
        for (int i = 0; i < count; ++i) {
            table_->append();
            table_->setString("LNAME", last[rng() % last.size()] + std::to_string(rng() % 40));
            table_->setString("FNAME", first[rng() % first.size()]);
            table_->setString("CITY", city[rng() % city.size()]);
            table_->setLogical(3, rng() % 3 == 0);
            if (rng() % 5 == 0) table_->deleteRecord();
        }
        table_->flush();
    }

    TempDir dir_;
    std::unique_ptr<Table> table_;
};

}  // namespace

TEST_F(TagBuild, IndependentReaderFindsEveryRecordInKeyOrder) {
    fill(3000);  // enough for interior levels in the longer tags
    buildCompoundIndex(*table_, dir_ / "t.cdx", kTags);
    expectTagsMatch(*table_, dir_ / "t.cdx", kTags);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "t.cdx.tmp"));

    // The tags lie in the file in the order given.
    auto dir = directory(dir_ / "t.cdx");
    ASSERT_EQ(dir.size(), kTags.size());
    std::sort(dir.begin(), dir.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    for (std::size_t i = 0; i < kTags.size(); ++i) {
        std::string upper = kTags[i].name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(dir[i].first, upper);
    }
}

TEST_F(TagBuild, EmptyTableGivesEmptyTags) {
    buildCompoundIndex(*table_, dir_ / "t.cdx", kTags);
    expectTagsMatch(*table_, dir_ / "t.cdx", kTags);
}

// Groups forced by a small budget, or one thread or several, give the same
// file as one group on two threads.
TEST_F(TagBuild, BudgetAndThreadsDoNotChangeTheFile) {
    fill(1500);
    buildCompoundIndex(*table_, dir_ / "reference.cdx", kTags);
    const std::string reference = readFileBytes(dir_ / "reference.cdx");
    struct Case {
        std::size_t budget;
        int threads;
    };
    const std::vector<Case> cases = {
        {1, 2},                 // every tag over budget: a group each
        {1500 * (64 + 40), 2},  // a few tags at a time
        {std::size_t(512) << 20, 1},
        {1, 1},
        {std::size_t(512) << 20, 3},
    };
    for (const Case& c : cases) {
        BuildOptions options;
        options.memoryBudget = c.budget;
        options.threads = c.threads;
        buildCompoundIndex(*table_, dir_ / "t.cdx", kTags, options);
        EXPECT_TRUE(readFileBytes(dir_ / "t.cdx") == reference)
            << "budget " << c.budget << ", threads " << c.threads;
    }
    expectTagsMatch(*table_, dir_ / "t.cdx", kTags);
}

TEST_F(TagBuild, ProgressRisesToOneHundredAtTheEnd) {
    fill(2000);
    for (std::size_t budget : {std::size_t(1), std::size_t(512) << 20}) {
        std::vector<int> seen;
        BuildOptions options;
        options.memoryBudget = budget;
        options.progress = [&](int percent) {
            seen.push_back(percent);
            // Nothing reports 100 before the file is in place.
            if (percent == 100) {
                EXPECT_TRUE(std::filesystem::exists(dir_ / "t.cdx"));
            }
        };
        std::filesystem::remove(dir_ / "t.cdx");
        buildCompoundIndex(*table_, dir_ / "t.cdx", kTags, options);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GE(seen.front(), 0);
        EXPECT_EQ(seen.back(), 100);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 100), 1);
        EXPECT_GT(seen.size(), 2u) << "no progress between start and end";
    }
}

// A bad definition is refused before anything is written: the file already
// at the path keeps its bytes and no temporary file is left.
TEST_F(TagBuild, BadDefinitionsLeaveTheExistingFileAlone) {
    fill(200);
    writeFileBytes(dir_ / "t.cdx", "previous index");
    struct Case {
        TagDefinition bad;
        bool expression;  // ExpressionError, else a plain Error
    };
    const std::vector<Case> cases = {
        {{"BAD", "UPPER(NOSUCH)"}, true},  {{"BAD", "UPPER(LNAME"}, true},
        {{"BAD", "LNAME+1"}, true},        {{"", "LNAME"}, false},
        {{"ELEVENCHARS", "LNAME"}, false}, {{"NO SPACE", "LNAME"}, false},
        {{"city", "LNAME"}, false},  // the same name as CITY
    };
    for (const Case& c : cases) {
        std::vector<TagDefinition> tags = kTags;
        tags.insert(tags.begin() + 2, c.bad);
        if (c.expression) {
            EXPECT_THROW(buildCompoundIndex(*table_, dir_ / "t.cdx", tags), ExpressionError)
                << c.bad.expression;
        } else {
            try {
                buildCompoundIndex(*table_, dir_ / "t.cdx", tags);
                ADD_FAILURE() << "accepted the tag name \"" << c.bad.name << "\"";
            } catch (const ExpressionError&) {
                ADD_FAILURE() << "\"" << c.bad.name << "\" was taken for a bad expression";
            } catch (const Error&) {
            }
        }
        EXPECT_EQ(readFileBytes(dir_ / "t.cdx"), "previous index") << c.bad.name;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "t.cdx.tmp")) << c.bad.name;
    }
}
