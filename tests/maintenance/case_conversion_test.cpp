/*
 * Checks case conversion at two levels: convertCase on single strings, then CaseConversion run
 * over a small table. The table tests rebuild four records for each case, with record 4 flagged in
 * ISDEL, and set a query and an order first. They then check which LNAME values changed, that the
 * current record and the query come back, and how many records the result counts. A progress
 * callback can call requestCancel during a run, and the records converted before it stay written.
 */
#include "maintenance/bulk/case_conversion.h"

#include <gtest/gtest.h>

#include "bulk_fixture.h"

namespace vm::test {
namespace {

// Capitalized uppercases a letter only at the start of the value or after a space, and lowercases
// the other a to z letters, so "O'BRIEN" becomes "O'brien" and "(acme)" keeps its lower-case a.
// Letters outside a to z, such as é and Ë, stay as they are in every mode.
TEST(CaseConversion, ConvertsOnlyTheLettersAToZ) {
    struct Case {
        const char* value;
        CaseMode mode;
        const char* expected;
    };
    const Case cases[] = {
        {"JOHN O'BRIEN", CaseMode::Capitalized, "John O'brien"},
        {"anna-lee jones", CaseMode::Capitalized, "Anna-lee Jones"},
        {" mary ANN", CaseMode::Capitalized, " Mary Ann"},
        {"(acme) corp", CaseMode::Capitalized, "(acme) Corp"},
        {"st. louis", CaseMode::Capitalized, "St. Louis"},
        {"", CaseMode::Capitalized, ""},
        {"émile zoë", CaseMode::Capitalized, "émile Zoë"},
        {"émile zoë 12b", CaseMode::Upper, "éMILE ZOë 12B"},
        {"ÉMILE ZOË", CaseMode::Lower, "Émile zoË"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertCase(c.value, c.mode), c.expected) << c.value;
    }
}

class CaseRun : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // The table is reset before the directory is replaced, so its files are closed before the old
    // temporary directory is removed.
    void fresh() {
        table_.reset();
        dir_.emplace();
        table_ = bulkTable(*dir_, {{{"LNAME", "smith"}, {"CITY", "boston"}},
                                   {{"LNAME", "smithers"}, {"CITY", "salem"}},
                                   {{"LNAME", "jones"}, {"CITY", "dover"}},
                                   {{"LNAME", "smithy"}, {"ISDEL", "T"}}});
        ASSERT_TRUE(table_);
    }
    std::optional<QTemporaryDir> dir_;
    std::optional<xbase::Table> table_;
};

TEST_F(CaseRun, EachScopeConvertsItsRecords) {
    struct Case {
        const char* name;
        CaseScope scope;
        std::vector<std::string> lastNames;
    };
    const Case cases[] = {
        // Record 3 is current and outside the filter.
        {"current", CaseScope::CurrentRecord, {"smith", "smithers", "JONES", "smithy"}},
        {"all but ISDEL", CaseScope::AllRecords, {"SMITH", "SMITHERS", "JONES", "smithy"}},
        {"filter", CaseScope::MatchingFilter, {"SMITH", "SMITHERS", "jones", "smithy"}},
    };
    for (const Case& c : cases) {
        fresh();
        // The query as the main window sets it; converting takes each
        // record out of it, and the LNAME order moves none of them.
        table_->setQuery("\"smith\" $ LNAME .and. !ISDEL");
        // The query uses the case-sensitive $ test, so each converted record leaves it; the run
        // must still report and restore the position and query shown below.
        table_->setOrder("LNAME");
        table_->go(3);
        // With record 3 current, CurrentRecord changes only "jones". AllRecords changes records 1
        // to 3 but not the ISDEL record 4. MatchingFilter changes only "smith" and "smithers",
        // since "jones" fails the $ test and "smithy" is flagged.
        const CaseResult result =
            CaseConversion(*table_, {"LNAME", "CITY"}, CaseMode::Upper, c.scope).run();
        EXPECT_EQ(table_->recNo(), 3u) << c.name;
        EXPECT_EQ(table_->query(), "\"smith\" $ LNAME .and. !ISDEL") << c.name;
        table_->setQuery("");
        EXPECT_EQ(column(*table_, "LNAME"), c.lastNames) << c.name;
        // Upper-case letters sort below 'a', so counting names whose first letter is under 'a'
        // gives the expected count: 1, 3 and 2 for the three scopes.
        EXPECT_EQ(result.converted, std::count_if(c.lastNames.begin(), c.lastNames.end(),
                                                  [](const std::string& s) { return s[0] < 'a'; }))
            << c.name;
    }
}

TEST_F(CaseRun, ConvertedRecordsKeepTheirPlaceInEveryTag) {
    CaseConversion(*table_, {"LNAME", "CITY"}, CaseMode::Capitalized, CaseScope::AllRecords).run();
    table_->setQuery("!ISDEL");
    table_->setOrder("CITY");
    // The capitalized cities come back in tag order, and seeking "SMITHERS" on the LNAME tag still
    // lands on the record now holding "Smithers", so both tags were updated.
    EXPECT_EQ(inOrder(*table_, "CITY"), (std::vector<std::string>{"Boston", "Dover", "Salem"}));
    table_->setOrder("LNAME");
    EXPECT_TRUE(table_->seek("SMITHERS"));
    EXPECT_EQ(table_->getString("LNAME"), "Smithers");
}

TEST_F(CaseRun, CancelKeepsTheRecordsConvertedSoFar) {
    CaseConversion run(*table_, {"LNAME"}, CaseMode::Upper, CaseScope::AllRecords);
    const CaseResult result = run.run([&](const BulkProgress& p) {
        // The callback asks to stop once the first record is done, so only record 1 becomes
        // "SMITH" and converted is 1.
        if (p.done == 1) run.requestCancel();
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.converted, 1u);
    EXPECT_EQ(column(*table_, "LNAME"),
              (std::vector<std::string>{"SMITH", "smithers", "jones", "smithy"}));
}

}  // namespace
}  // namespace vm::test
