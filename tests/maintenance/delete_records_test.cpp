/*
 * Checks DeleteRecordsRun for each scope on a four-record table, where record 3 is flagged in
 * ISDEL and record 4 is already marked deleted. Each record it deletes is marked and gets ISDEL
 * set, the result message carries the count, and AllRecords leaves the file with no records at
 * all.
 */
#include "maintenance/bulk/delete_records.h"

#include <gtest/gtest.h>

#include "bulk_fixture.h"

namespace vm::test {
namespace {

TEST(DeleteRecords, EachScopeDeletesItsRecords) {
    struct Case {
        const char* name;
        DeleteScope scope;
        const char* filter;
        std::uint32_t deleted;
        std::vector<bool> marked;  // per record afterwards
    };
    // Record 3 is flagged in ISDEL, record 4 already marked deleted.
    const Case cases[] = {
        {"not matching",
         DeleteScope::NotMatchingFilter,
         "LNAME = \"S\"",
         1,
         {false, false, true, true}},
        {"matching", DeleteScope::MatchingFilter, "LNAME = \"S\"", 2, {true, true, false, true}},
        {"matching, no filter", DeleteScope::MatchingFilter, "", 3, {true, true, true, true}},
    };
    // The filter "LNAME = \"S\"" matches the names starting with S. Record 4 is never counted
    // again: "not matching" deletes only Jones, "matching" deletes Smith and Stone, and with no
    // filter the three remaining records go.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // Each case gets a fresh directory and table, so earlier deletions do not carry into the
        // next case.
        std::optional<xbase::Table> table = bulkTable(dir, {{{"LNAME", "Smith"}},
                                                            {{"LNAME", "Stone"}},
                                                            {{"LNAME", "Jones"}, {"ISDEL", "T"}},
                                                            {{"LNAME", "Sims"}, {"*", ""}}});
        ASSERT_TRUE(table);
        const DeleteResult result = DeleteRecordsRun(*table, c.filter, c.scope).run();
        EXPECT_EQ(result.deleted, c.deleted) << c.name;
        EXPECT_EQ(result.message, QStringLiteral("Deleted %1 records").arg(c.deleted)) << c.name;
        for (std::uint32_t r = 1; r <= 4; ++r) {
            table->go(r);
            EXPECT_EQ(table->isDeleted(), c.marked[r - 1]) << c.name << " record " << r;
            if (table->isDeleted()) EXPECT_TRUE(table->getLogical("ISDEL")) << c.name << r;
        }
        // Deleted records are hidden from the LNAME order, so first() reaches eof only when all
        // three live records were deleted.
        table->setOrder("LNAME");
        table->first();
        EXPECT_EQ(table->eof(), c.deleted == 3) << c.name;
    }
}

TEST(DeleteRecords, AllRecordsEmptiesTheFile) {
    QTemporaryDir dir;
    std::optional<xbase::Table> table =
        bulkTable(dir, {{{"LNAME", "Smith"}}, {{"LNAME", "Jones"}, {"ISDEL", "T"}}});
    ASSERT_TRUE(table);
    // AllRecords ignores the filter: Jones goes too although it does not start with S, and
    // recordCount drops to zero.
    const DeleteResult result =
        DeleteRecordsRun(*table, "LNAME = \"S\"", DeleteScope::AllRecords).run();
    EXPECT_EQ(result.deleted, 2u);
    EXPECT_EQ(table->recordCount(), 0u);
    EXPECT_TRUE(DeleteRecordsRun::rebuildHint().contains("\r\n[Rebuild Indexes]"));
}

}  // namespace
}  // namespace vm::test
