// The duplicate check's logic: the three exact checks on small tables of
// records, the similar check's reasons, and which records take part.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "labels/address_table_fixture.h"
#include "maintenance/duplicates/dup_check.h"
#include "maintenance/duplicates/dup_exact.h"
#include "maintenance/duplicates/dup_nicknames.h"
#include "maintenance/duplicates/dup_records.h"
#include "maintenance/duplicates/dup_similar.h"
#include "xbase/codepage.h"

namespace vm {
namespace {

// street and zip default to empty, so name-only cases give just two fields.
struct Person {
    const char* last;
    const char* first;
    const char* street = "";
    const char* zip = "";
};

// Records numbered from 1 in the order given.
DupRecords recordsOf(const std::vector<Person>& people) {
    // Names are read through the Windows-1252 code page, and the returned set holds one entry per
    // person.
    DupRecords records(xbase::CodePage::get(xbase::CodePage::Id::Windows1252));
    std::uint32_t recNo = 0;
    for (const Person& p : people) records.add(++recNo, p.last, p.first, p.street, p.zip);
    return records;
}

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Keeps only the two record numbers of each pair and drops its reasons, in result order.
Pairs pairsOf(const DupResult& result) {
    Pairs pairs;
    for (const DupPair& p : result.pairs) pairs.emplace_back(p.first, p.second);
    return pairs;
}

// listed holds the record numbers the result lists, in its order; an empty pairs list means no
// match.
struct ExactCase {
    const char* what;
    DupKind kind;
    int streetChars;
    std::vector<Person> people;
    Pairs pairs;
    std::vector<std::uint32_t> listed;
};

// Pairs join neighbours in the scan order by key, so three equal names at records 1, 3 and 4 give
// (1,3) and (3,4), never (1,4).
TEST(ExactDuplicates, PairAdjacentRecordsOfTheScanOrder) {
    const std::vector<ExactCase> cases = {
        {"three equal names make two pairs",
         DupKind::Name,
         30,
         {{"Smith", "John"}, {"Adams", "Ann"}, {"Smith", "John"}, {"Smith", "John"}},
         {{1, 3}, {3, 4}},
         {1, 3, 4}},
        {"letter case does not count: names",
         DupKind::Name,
         30,
         {{"smith", "JOHN"}, {"Smith", "John"}},
         {{1, 2}},
         {1, 2}},
        {"letter case does not count: initials",
         DupKind::Initial,
         30,
         {{"smith", "jane"}, {"SMITH", "John"}},
         {{1, 2}},
         {1, 2}},
        {"letter case does not count: streets",
         DupKind::Street,
         30,
         {{"A", "", "12 elm st"}, {"B", "", "12 ELM ST"}},
         {{1, 2}},
         {1, 2}},
        {"one initial: listed by initial",
         DupKind::Initial,
         30,
         {{"Smith", "John"}, {"Smith", "Jane"}, {"Smith", "Mary"}},
         {{2, 1}},
         {2, 1}},
        {"one initial: not by name",
         DupKind::Name,
         30,
         {{"Smith", "John"}, {"Smith", "Jane"}},
         {},
         {}},
        {"three street characters",
         DupKind::Street,
         3,
         {{"A", "", "123 Main St"}, {"B", "", "123 Oak Ave"}, {"C", ""}, {"D", ""}},
         {{1, 2}},
         {1, 2}},
        {"the whole street",
         DupKind::Street,
         30,
         {{"A", "", "123 Main St"}, {"B", "", "123 Oak Ave"}},
         {},
         {}},
        {"no last name, no pair", DupKind::Name, 30, {{"", "John"}, {"", "John"}}, {}, {}},
        // The name key runs last and first name together, so these meet.
        {"last and first run together",
         DupKind::Name,
         30,
         {{"Ann", "Elee"}, {"Anne", "Lee"}},
         {{1, 2}},
         {1, 2}},
        // A record without a last name sits between two equal names in the
        // scan order ("SMITHJOHN"): it is passed over and pairs with nobody.
        {"a record without last name is passed over",
         DupKind::Name,
         30,
         {{"Smith", "John"}, {"", "SmithJohn"}, {"Smith", "John"}, {"", "Smith"}, {"Smith", ""}},
         {{1, 3}},
         {1, 3}},
    };
    // The first-initial case lists (2,1) because Jane's record comes before John's in the scan.
    // Empty streets (C and D) and empty last names never pair.
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DupResult result = findExactDuplicates(recordsOf(c.people), c.kind, c.streetChars);
        EXPECT_EQ(pairsOf(result), c.pairs);
        EXPECT_EQ(result.listed, c.listed);
    }
}

TEST(ExactDuplicates, StoppingKeepsThePairsFoundSoFar) {
    // 20000 equal records form one chain of 19999 adjacent pairs.
    std::vector<Person> people(20000, Person{"Smith", "John"});
    const DupRecords records = recordsOf(people);
    const DupResult all = findExactDuplicates(records, DupKind::Name, 30);
    EXPECT_EQ(all.pairs.size(), 19999u);
    const DupResult half =
        findExactDuplicates(records, DupKind::Name, 30, [](int percent) { return percent < 50; });
    EXPECT_TRUE(half.stopped);
    EXPECT_GT(half.pairs.size(), 0u);
    EXPECT_LT(half.pairs.size(), 19999u);
    // A chain of adjacent pairs lists one record more than it has pairs.
    EXPECT_EQ(half.listed.size(), half.pairs.size() + 1);
}

const NicknameTable& testNicknames() {
    // The table is parsed once and kept. The '#' line is a comment, and "pat" belongs to both
    // patricia and patrick.
    static const NicknameTable table = NicknameTable::parse(
        "# short forms\nrobert: bob rob\npatricia: pat\npatrick: pat\nelizabeth: liz\n");
    return table;
}

struct SimilarCase {
    Person a, b;
    DupReasons reasons;  // 0: no pair
};

// Household needs the same last name, the same street once case, dots and extra spaces are
// ignored, and the same first five zip digits. A differing or empty zip gives no household. A
// typing slip is a single added, dropped or changed letter while the other name matches.
TEST(SimilarRecords, GiveEachPairItsReasons) {
    const std::vector<SimilarCase> cases = {
        {{"Smith", "John"}, {"SMITH", "john"}, SameName},
        {{"O'Neil", "Kate"}, {"ONeil", "Kate"}, CaseOrPunctuation},
        {{"Van Dyke", "Mary-Ann"}, {"vandyke", "Mary Ann"}, CaseOrPunctuation},
        {{"Smith", "Robert"}, {"Smith", "Bob"}, Nickname},
        {{"O'Hara", "Liz"}, {"OHara", "Elizabeth"}, Nickname | CaseOrPunctuation},
        {{"Smith", "Bob"}, {"Smith", "Rob"}, Nickname},
        {{"Lee", "Anne"}, {"Anne", "Lee"}, Swapped},
        {{"Johnson", "Mary"}, {"Jonson", "Mary"}, TypingSlip},
        {{"Carter", "Marie"}, {"Carter", "Maria"}, TypingSlip},
        {{"Baker", "Susan"}, {"Bakr", "Susan"}, TypingSlip},
        {{"Cole", "Mary"}, {"Cale", "Mary"}, 0},       // under five letters
        {{"Johnson", "Mary"}, {"Jonsen", "Mary"}, 0},  // two slips
        {{"Johnson", "Mary"}, {"Jonson", "Ruth"}, 0},  // the other name differs
        {{"Carter", "Ann", "12 Elm St.", "12345"},
         {"Carter", "Bill", "12  ELM ST", "12345-6789"},
         Household},
        {{"Carter", "Ann", "12 Elm St", "12345"},
         {"Carter", "Ann", "12 Elm St", "12345"},
         SameName | Household},
        {{"A", "", "12 Elm St", "12345"}, {"B", "", "12 Elm St", "54321"}, 0},
        {{"A", "", "12 Elm St", ""}, {"B", "", "12 Elm St", ""}, 0},
        // Names are compared field by field, never run together.
        {{"Ann", "Elee"}, {"Anne", "Lee"}, 0},
        {{"Smith", "Pat"}, {"Smith", "Patrick"}, Nickname},
    };
    for (const SimilarCase& c : cases) {
        SCOPED_TRACE(std::string(c.a.last) + ", " + c.a.first + " / " + c.b.last + ", " +
                     c.b.first);
        // Each case is a two-record set, so a match is always the pair (1,2).
        const DupResult result = findSimilarRecords(recordsOf({c.a, c.b}), &testNicknames());
        if (c.reasons == 0) {
            EXPECT_TRUE(result.pairs.empty()) << describeReasons(result.pairs[0].reasons);
            continue;
        }
        ASSERT_EQ(result.pairs.size(), 1u);
        EXPECT_EQ(describeReasons(result.pairs[0].reasons), describeReasons(c.reasons));
        EXPECT_EQ(result.listed, (std::vector<std::uint32_t>{1, 2}));
    }
}

TEST(SimilarRecords, ChainEqualNamesAndListLinkedRecordsTogether) {
    const DupRecords records = recordsOf({{"Smith", "Robert"},
                                          {"Adams", "Ann"},
                                          {"Smith", "Bob"},
                                          {"Jones", "Liz"},
                                          {"Smith", "Robert", "1 Elm", "1"},
                                          {"Jones", "Ann", "1 Elm", "1"}});
    const DupResult result = findSimilarRecords(records, &testNicknames());
    // Robert Smith (1 and 5) pair as the same name, Bob Smith (3) with the
    // first of them; 5 shares a household with 6, so 6 is listed with them.
    EXPECT_EQ(pairsOf(result), (Pairs{{1, 3}, {1, 5}, {5, 6}}));
    // Adams Ann and Jones Liz have no match and are not listed.
    EXPECT_EQ(result.listed, (std::vector<std::uint32_t>{1, 3, 5, 6}));
    EXPECT_FALSE(result.stopped);
}

// The table the build puts in bin/maintenance beside the programs.
TEST(Nicknames, DeliveredTableKnowsTheCommonPairs) {
    // The table is looked up two directories above the test program, under bin.
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin");
    const std::optional<NicknameTable> table = NicknameTable::load(nicknameTablePath(bin));
    ASSERT_TRUE(table);
    for (const auto& [full, nickname] : std::vector<std::pair<const char*, const char*>>{
             {"ROBERT", "BOB"}, {"ELIZABETH", "LIZ"}, {"WILLIAM", "BILL"}, {"MARGARET", "PEGGY"}}) {
        EXPECT_TRUE(table->related(full, nickname)) << full;
    }
    EXPECT_FALSE(table->related("ROBERT", "WILLIAM"));
    // A missing file gives no table rather than an empty one.
    EXPECT_FALSE(NicknameTable::load(QStringLiteral("/nonexistent/nicknames.txt")));
}

// Through a real address file: records flagged in ISDEL or marked deleted
// take no part, records outside the table's query do, and the query stays.
TEST(FindDuplicates, ScansEveryRecordNotDeletedWhateverTheQuery) {
    QTemporaryDir dir;
    // Record 1 is in Dover and records 2 to 5 are in Salem. Record 2 is flagged in ISDEL and
    // record 3 is deleted, leaving 1, 4 and 5 to take part.
    auto table = test::addressTable(dir, {"Smith", "Smith", "Smith", "Smith", "Smith"});
    ASSERT_TRUE(table);
    for (std::uint32_t r = 1; r <= 5; ++r) {
        table->go(r);
        table->setString("FNAME", "John");
        table->setString("CITY", r == 1 ? "Dover" : "Salem");
        table->setLogical(table->requireField("ISDEL"), r == 2);
        table->commit();
        if (r == 3) {
            table->deleteRecord();
            table->commit();
        }
    }
    table->setQuery("CITY = 'Dover'");
    for (const DupKind kind : {DupKind::Name, DupKind::Initial, DupKind::Similar}) {
        const DupResult result = findDuplicates(*table, {kind, 30, nullptr});
        // Every kind gives (1,4) and (4,5), so records 4 and 5 count although the query selects
        // only Dover.
        EXPECT_EQ(pairsOf(result), (Pairs{{1, 4}, {4, 5}})) << static_cast<int>(kind);
    }
    // findDuplicates leaves the table's query as it found it.
    EXPECT_EQ(table->query(), "CITY = 'Dover'");
}

}  // namespace
}  // namespace vm
