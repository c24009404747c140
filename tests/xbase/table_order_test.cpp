// Orders, seeks, scopes and index upkeep through the table, checked against a
// model of the records kept beside it.
#include <algorithm>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "index_dump.h"
#include "table_walk.h"
#include "temp_dir.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

using xbase::tabletest::walk;

std::vector<FieldDeclaration> personFields() {
    return {{"LNAME", FieldType::Character, 10, 0},
            {"FNAME", FieldType::Character, 8, 0},
            {"ISDEL", FieldType::Logical, 1, 0}};
}

std::vector<TagDefinition> personTags() {
    return {{"LNAME", "UPPER(LNAME)+UPPER(FNAME)"},
            {"NAME", "UPPER(LNAME-FNAME)"},
            {"FNAME", "UPPER(FNAME)"},
            {"ISDEL", "ISDEL"},
            {"DELETED", "DELETED()"}};
}

// One record as the model keeps it: Windows-1252 bytes, blank padded.
struct Person {
    std::string lname, fname;
    bool isdel = false;
    bool deleted = false;
};

// Letters the model upper-cases itself: ASCII, é (0xE9) and ü (0xFC).
std::string upper1252(std::string s) {
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || u == 0xE9 || u == 0xFC) c = static_cast<char>(u - 32);
    }
    return s;
}

std::string pad(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string modelKey(const std::string& tag, const Person& p) {
    if (tag == "LNAME") return upper1252(p.lname + p.fname);
    if (tag == "NAME") {
        const std::string last = trimRight(p.lname);
        return upper1252(pad(last + p.fname, 18));
    }
    if (tag == "FNAME") return upper1252(p.fname);
    if (tag == "ISDEL") return p.isdel ? "T" : "F";
    return p.deleted ? "T" : "F";
}

std::string utf8Of1252(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

class Model {
public:
    std::map<std::uint32_t, Person> records;

    Entries entries(const std::string& tag) const {
        Entries out;
        for (const auto& [n, p] : records) out.emplace_back(modelKey(tag, p), n);
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::vector<std::uint32_t> recNos(const Entries& entries) {
    std::vector<std::uint32_t> out;
    for (const auto& e : entries) out.push_back(e.second);
    return out;
}

void put(Table& t, const Person& p) {
    t.setString("LNAME", utf8Of1252(p.lname));
    t.setString("FNAME", utf8Of1252(p.fname));
    t.setLogical(t.requireField("ISDEL"), p.isdel);
}

// Six people, indexed by the tags above.
Table makePeople(const fs::path& path) {
    Table table = Table::create(path, personFields());
    const std::vector<std::pair<std::string, std::string>> people = {
        {"Jones", "Mary"}, {"Brown", "Al"},  {"Jonas", "Bob"},
        {"jones", "Al"},   {"Smith", "Zed"}, {"M\xC3\xBCller", "J\xC3\xA9r\xC3\xB4me"}};
    for (const auto& [last, first] : people) {
        table.append();
        table.setString("LNAME", last);
        table.setString("FNAME", first);
        table.commit();
    }
    table.createIndex(personTags());
    return table;
}

class TableOrder : public ::testing::Test {
protected:
    std::vector<std::string> lastNames(bool backwards = false) {
        std::vector<std::string> out;
        for (std::uint32_t n : walk(table_, backwards)) {
            table_.go(n);
            out.push_back(table_.getString("LNAME"));
        }
        return out;
    }

    TempDir dir_;
    fs::path path_ = dir_ / "people.dbf";
    Table table_ = makePeople(path_);
};

}  // namespace

TEST_F(TableOrder, OrdersByNameIgnoringCaseAndNaturalOrderByZero) {
    EXPECT_EQ(table_.indexState(), IndexState::Open);
    EXPECT_TRUE(table_.hasStructuralIndex());
    EXPECT_EQ(table_.setOrder("lname"), 1);
    EXPECT_EQ(table_.orderTag(), "LNAME");
    EXPECT_EQ(table_.indexPath().filename(), "people.cdx");
    const std::vector<std::string> expected = {"Brown", "Jonas",  "jones",
                                               "Jones", "Müller", "Smith"};
    EXPECT_EQ(lastNames(), expected);
    EXPECT_EQ(lastNames(true), expected);
    EXPECT_EQ(table_.setOrder("NOSUCH"), 0);
    EXPECT_EQ(table_.order(), 0);
    EXPECT_TRUE(table_.indexPath().empty());
    EXPECT_EQ(lastNames(),
              (std::vector<std::string>{"Jones", "Brown", "Jonas", "jones", "Smith", "Müller"}));
    table_.setOrder(3);
    EXPECT_EQ(table_.orderTag(), "FNAME");
}

TEST_F(TableOrder, SeekWithExactSoftSeekAndFound) {
    table_.setOrder("LNAME");
    struct Case {
        const char* key;
        bool exact, soft;
        bool found;
        const char* lands;  // last name, or "" for the end
    };
    const std::vector<Case> cases = {
        {"JO", false, false, true, "Jonas"},
        {"JONES", false, false, true, "jones"},
        {"JONES     MA", false, false, true, "Jones"},
        {"JONES", true, false, false, ""},
        {"JONES     MARY", true, false, true, "Jones"},
        {"JP", false, false, false, ""},
        {"JP", false, true, false, "Müller"},
        {"MÜ", false, false, true, "Müller"},
        {"ZZ", false, true, false, ""},
        {"", false, false, true, "Brown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        table_.setExact(c.exact);
        table_.setSoftSeek(c.soft);
        EXPECT_EQ(table_.seek(c.key), c.found);
        EXPECT_EQ(table_.found(), c.found);
        if (*c.lands) {
            ASSERT_FALSE(table_.eof());
            EXPECT_EQ(table_.getString("LNAME"), c.lands);
        } else {
            EXPECT_TRUE(table_.eof());
            EXPECT_EQ(table_.recNo(), table_.recordCount() + 1);
        }
    }
}

TEST_F(TableOrder, QueryDeletedSwitchAndScopeApplyInAnOrder) {
    table_.setOrder("LNAME");
    table_.go(4);  // jones Al
    table_.deleteRecord();
    table_.setShowDeleted(false);
    EXPECT_EQ(lastNames(),
              (std::vector<std::string>{"Brown", "Jonas", "Jones", "Müller", "Smith"}));
    table_.setQuery("UPPER(FNAME) <> \"BOB\"");
    EXPECT_EQ(lastNames(), (std::vector<std::string>{"Brown", "Jones", "Müller", "Smith"}));
    table_.setScope("J", "M");
    EXPECT_EQ(lastNames(), (std::vector<std::string>{"Jones", "Müller"}));
    EXPECT_EQ(lastNames(true), (std::vector<std::string>{"Jones", "Müller"}));
    EXPECT_FALSE(table_.seek("SMITH"));
    EXPECT_TRUE(table_.eof());
    table_.clearScope();
    table_.setQuery("");
    EXPECT_TRUE(table_.seek("SMITH"));
    // A seek whose first key is filtered out lands on the next visible one.
    table_.setShowDeleted(false);
    EXPECT_TRUE(table_.seek("JONES"));
    EXPECT_EQ(table_.getString("FNAME"), "Mary");
}

TEST_F(TableOrder, EditsMoveRecordsAndNextGoesOnFromTheNewPlace) {
    table_.setOrder("LNAME");
    ASSERT_TRUE(table_.seek("BROWN"));
    table_.setString("LNAME", "Zimmer");
    table_.commit();
    table_.next();
    EXPECT_TRUE(table_.eof());
    table_.last();
    EXPECT_EQ(table_.getString("LNAME"), "Zimmer");
    table_.prior();
    EXPECT_EQ(table_.getString("LNAME"), "Smith");
    table_.append();
    table_.setString("LNAME", "Aaron");
    table_.commit();
    table_.first();
    EXPECT_EQ(table_.getString("LNAME"), "Aaron");
}

TEST_F(TableOrder, ReopenedTableKeepsItsTagsAndPackRebuildsThem) {
    table_.go(2);
    table_.deleteRecord();
    table_.close();
    table_ = Table::open(path_);
    ASSERT_EQ(table_.indexState(), IndexState::Open);
    EXPECT_EQ(table_.tags().size(), 5u);
    EXPECT_EQ(table_.tags()[1].expression, "UPPER(LNAME-FNAME)");
    std::vector<int> progress;
    table_.setOrder("FNAME");
    table_.pack([&](int p) { progress.push_back(p); });
    EXPECT_EQ(table_.orderTag(), "FNAME");
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(table_.indexState(), IndexState::Open);
    table_.setOrder("LNAME");
    EXPECT_EQ(lastNames(),
              (std::vector<std::string>{"Jonas", "jones", "Jones", "Müller", "Smith"}));
    table_.zap();
    EXPECT_EQ(table_.setOrder("LNAME"), 1);
    EXPECT_TRUE(walk(table_).empty());
}

TEST_F(TableOrder, DamagedIndexOpensTheTableWithTagsMissing) {
    table_.close();
    const fs::path cdx = dir_ / "people.cdx";
    std::string bytes = readFileBytes(cdx);
    for (std::size_t i = 0; i < 16; ++i) bytes[i] = '\xFF';  // the directory's root and lengths
    writeFileBytes(cdx, bytes);
    table_ = Table::open(path_);
    EXPECT_EQ(table_.indexState(), IndexState::Damaged);
    EXPECT_FALSE(table_.indexProblem().empty());
    EXPECT_TRUE(table_.tags().empty());
    EXPECT_EQ(table_.setOrder("LNAME"), 0);
    EXPECT_EQ(table_.recordCount(), 6u);
    table_.go(1);
    table_.setString("LNAME", "Still");
    table_.commit();
    table_.createIndex(personTags());
    EXPECT_EQ(table_.indexState(), IndexState::Open);
    EXPECT_EQ(table_.setOrder("FNAME"), 3);
}

TEST_F(TableOrder, TableWrittenAfterItsIndexIsStale) {
    table_.close();
    const fs::path cdx = dir_ / "people.cdx";
    fs::last_write_time(cdx, fs::last_write_time(path_) - std::chrono::minutes(5));
    table_ = Table::open(path_);
    EXPECT_EQ(table_.indexState(), IndexState::Stale);
    EXPECT_TRUE(table_.tags().empty());
    table_.reindex();
    EXPECT_EQ(table_.indexState(), IndexState::Open);
    EXPECT_EQ(table_.tags().size(), 5u);
}

TEST_F(TableOrder, StandAloneIndexHoldsOnlyTheRecordsAdded) {
    table_.setOrder("LNAME");
    const fs::path idx = dir_ / "result.idx";
    table_.createSingleIndex(idx, "UPPER(FNAME)");
    EXPECT_EQ(table_.order(), 6);
    EXPECT_EQ(table_.indexPath(), idx);
    for (std::uint32_t n : {5u, 1u, 3u}) {
        table_.go(n);
        table_.addKey();
    }
    EXPECT_EQ(walk(table_), (std::vector<std::uint32_t>{3, 1, 5}));  // Bob, Mary, Zed
    EXPECT_TRUE(table_.seek("MA"));
    EXPECT_EQ(table_.recNo(), 1u);
    table_.closeSingleIndex();
    EXPECT_FALSE(fs::exists(idx));
    EXPECT_EQ(table_.orderTag(), "LNAME");
}

TEST(TableOrderModel, TagsFollowRandomWritesPacksAndReopenings) {
    TempDir dir;
    const fs::path path = dir / "model.dbf";
    Table table = Table::create(path, personFields());
    table.createIndex(personTags());
    Model model;
    std::mt19937 rng(7);
    const std::vector<std::string> lasts = {"Jones", "jones", "JONAS", "Brown",   "M\xFCller",
                                            "Ng",    "",      "Smith", "Caf\xE9", "Jon"};
    const std::vector<std::string> firsts = {"Al", "al", "Bob", "", "J\xE9r\xF4me", "Zed"};
    auto randomPerson = [&] {
        Person p;
        p.lname = pad(lasts[rng() % lasts.size()], 10);
        p.fname = pad(firsts[rng() % firsts.size()], 8);
        p.isdel = rng() % 3 == 0;
        return p;
    };
    const std::vector<std::string> tags = {"LNAME", "NAME", "FNAME", "ISDEL", "DELETED"};
    for (int round = 0; round < 12; ++round) {
        // Some rounds write in bulk, their key changes applied late and in
        // key order; the walks below read with bulk writing still on.
        const bool bulk = round % 3 == 1;
        table.setBulkWrite(bulk);
        for (int step = 0; step < 250; ++step) {
            const unsigned op = rng() % 10;
            if (op < 4 || model.records.empty()) {
                Person p = randomPerson();
                table.append();
                put(table, p);
                table.commit();
                model.records[table.recNo()] = p;
                continue;
            }
            auto it = model.records.begin();
            std::advance(it, rng() % model.records.size());
            table.go(it->first);
            if (op < 7) {
                const bool wasDeleted = it->second.deleted;
                it->second = randomPerson();
                it->second.deleted = wasDeleted;
                put(table, it->second);
                table.commit();
            } else if (op < 9) {
                table.deleteRecord();
                it->second.deleted = true;
            } else {
                table.recall();
                it->second.deleted = false;
            }
        }
        if (round % 4 == 3) {
            table.pack();
            std::map<std::uint32_t, Person> packed;
            std::uint32_t n = 0;
            for (const auto& [old, p] : model.records) {
                if (!p.deleted) packed[++n] = p;
            }
            model.records = packed;
        } else if (round % 2 == 1) {
            table.close();
            table = Table::open(path);
            ASSERT_EQ(table.indexState(), IndexState::Open);
        }
        for (const std::string& tag : tags) {
            SCOPED_TRACE("round " + std::to_string(round) + " tag " + tag);
            ASSERT_GT(table.setOrder(tag), 0);
            const Entries expected = model.entries(tag);
            ASSERT_EQ(walk(table), recNos(expected));
            ASSERT_EQ(walk(table, true), recNos(expected));
        }
        // Prefix seeks agree with a binary search of the model.
        table.setOrder("LNAME");
        const Entries expected = model.entries("LNAME");
        for (int i = 0; i < 40; ++i) {
            std::string prefix = upper1252(lasts[rng() % lasts.size()]).substr(0, 1 + rng() % 4);
            auto at = std::lower_bound(expected.begin(), expected.end(),
                                       std::make_pair(prefix, std::uint32_t(0)));
            const bool hit =
                at != expected.end() && at->first.compare(0, prefix.size(), prefix) == 0;
            SCOPED_TRACE(prefix);
            ASSERT_EQ(table.seek(utf8Of1252(prefix)), hit);
            if (hit) {
                ASSERT_EQ(table.recNo(), at->second);
            }
        }
        table.setBulkWrite(false);
    }
}

// A file edited for years stays near the size of a fresh rebuild (leaves that
// drain join their neighbours, freed pages are used again in later
// openings), and the independent reader still walks every tag.
TEST(TableOrderModel, IndexStaysNearItsRebuiltSizeThroughManyOpenings) {
    TempDir dir;
    const fs::path path = dir / "churn.dbf", cdx = dir / "churn.cdx";
    std::mt19937 rng(11);
    auto name = [&](std::size_t width) {
        std::string s;
        for (std::size_t i = 0; i < width; ++i) s += static_cast<char>('A' + rng() % 26);
        return s;
    };
    {
        Table table = Table::create(path, personFields());
        for (int i = 0; i < 3000; ++i) {
            table.append();
            table.setString("LNAME", name(1 + rng() % 10));
            table.setString("FNAME", name(1 + rng() % 8));
        }
        table.createIndex(personTags());
    }
    // Twice as many edits as records, over 20 openings.
    for (int opening = 0; opening < 20; ++opening) {
        Table table = Table::open(path);
        ASSERT_EQ(table.indexState(), IndexState::Open);
        table.setBulkWrite(opening % 2 == 0);
        for (int edit = 0; edit < 300; ++edit) {
            table.go(1 + rng() % table.recordCount());
            table.setString(rng() % 2 ? "LNAME" : "FNAME", name(1 + rng() % 8));
            table.setLogical(table.requireField("ISDEL"), rng() % 2 == 0);
        }
    }
    const auto churned = fs::file_size(cdx);
    Table(Table::open(path)).reindex();
    EXPECT_LE(churned, fs::file_size(cdx) * 3 / 2);
    for (const TagDefinition& tag : personTags()) {
        EXPECT_EQ(indexdump::dumpTag(cdx, tag.name).size(), 3000u) << tag.name;
    }
}

// A walk over a long order keeps to the index cache's budget, and the
// default budget keeps what it read.
TEST(TableIndexCache, AWalkKeepsToTheBudgetGiven) {
    const TempDir dir;
    Table table = Table::create(dir.path() / "MANY.DBF", personFields());
    for (int i = 0; i < 20000; ++i) {
        table.append();
        table.setString("LNAME", "N" + std::to_string(i * 7919 % 20000));
        table.setString("FNAME", "F" + std::to_string(i));
        table.commit();
    }
    table.createIndex({{"LNAME", "UPPER(LNAME)+UPPER(FNAME)"}});
    table.setOrder("LNAME");
    const auto walkAll = [&table] {
        int records = 0;
        for (table.first(); !table.eof(); table.next()) ++records;
        return records;
    };
    constexpr std::size_t kSmall = 64u << 10;
    table.setIndexCacheBudget(kSmall);
    EXPECT_EQ(walkAll(), 20000);
    EXPECT_LE(table.indexCacheBytes(), kSmall);
    table.setIndexCacheBudget(Table::kDefaultIndexCacheBudget);
    EXPECT_EQ(walkAll(), 20000);
    EXPECT_GT(table.indexCacheBytes(), kSmall);
}
