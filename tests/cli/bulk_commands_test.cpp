#include <cstdlib>

#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "xbase/table.h"
#include "xbase/temp_dir.h"

using vm::cli::test::runCli;
using namespace xbase;

namespace {

// Five records: record 4 flagged in ISDEL, record 5 marked deleted.
class BulkCommands : public ::testing::Test {
protected:
    void SetUp() override {
        writeFileBytes(home_ / "VELMON.ini", "[Misc]\r\nGlobalTagId=ABC\r\n");
        setenv("VELMONTRA_HOME", home_.path().c_str(), 1);
        file_ = (home_ / "list.DBF").string();
        ASSERT_EQ(runCli({"create", file_}).status, 0);
        Table t = Table::open(file_);
        const std::vector<std::vector<const char*>> people = {{"jones", "12345", "O\"Hara"},
                                                              {"jordan", "12345-6789", "Cork"},
                                                              {"brown", "K1A 0B6", "Cork"},
                                                              {"jonas", "", "Cork"},
                                                              {"smith", "99999", "Cork"}};
        for (const auto& p : people) {
            t.append();
            t.setString("LNAME", p[0]);
            t.setString("ZIP", p[1]);
            t.setString("CITY", p[2]);
            t.setLogical(t.requireField("ISDEL"), false);
            t.commit();
        }
        t.go(4);
        t.setLogical(t.requireField("ISDEL"), true);
        t.go(5);
        t.setLogical(t.requireField("ISDEL"), true);
        t.deleteRecord();
        t.commit();
        // The first line of a filter file: last names starting with JO.
        std::string filter = "JO\r\n";
        for (int line = 1; line < 18; ++line) filter += "\r\n";
        writeFileBytes(home_ / "jo.FLT", filter + "F\r\nF\r\n");
    }
    void TearDown() override { unsetenv("VELMONTRA_HOME"); }

    std::vector<std::string> column(const char* field) {
        Table t = Table::open(file_, OpenMode::ReadOnly);
        std::vector<std::string> values;
        for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
            t.go(r);
            values.push_back(t.getString(field));
        }
        return values;
    }

    TempDir home_;
    std::string file_;
};

TEST_F(BulkCommands, ZipCountGivesCsvOfTheSelection) {
    const auto all = runCli({"zipcount", file_});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "zip,count\r\n12345,2\r\nK1A 0,1\r\n");
    EXPECT_NE(all.err.find("Finished counting."), std::string::npos);
    const auto three =
        runCli({"zipcount", file_, "--digits", "3", "--filter", (home_ / "jo.FLT").string()});
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(three.out, "zip,count\r\n123,2\r\n");
    EXPECT_EQ(runCli({"zipcount", file_, "--digits", "4"}).status, 1);
}

TEST_F(BulkCommands, ReplaceTakesQuotesAsText) {
    const auto r = runCli(
        {"replace", file_, "--field", "CITY", "--find", "O\"Hara", "--with", "O'Hara \"x\""});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("exactly matches: \"O\"Hara\"  (case sensitive)"), std::string::npos);
    EXPECT_NE(r.err.find("Replaced 1 records\nReplacement done\n"), std::string::npos) << r.err;
    EXPECT_EQ(column("CITY"),
              (std::vector<std::string>{"O'Hara \"x\"", "Cork", "Cork", "Cork", "Cork"}));
}

TEST_F(BulkCommands, ReplaceSkipsWhatWouldNotFitAndKeepsToTheFilter) {
    const std::string wide(28, 'w');
    const auto r =
        runCli({"replace", file_, "--field", "Last Name", "--find", "o", "--with", wide,
                "--contains", "--matching-text", "--filter", (home_ / "jo.FLT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // jones, jordan and jonas (flagged in ISDEL, searched all the same).
    EXPECT_NE(r.err.find("Replaced 0 records\nSkipped 3 records"), std::string::npos) << r.err;
    EXPECT_EQ(column("LNAME")[0], "jones");
    const auto refused =
        runCli({"replace", file_, "--field", "CITY", "--find", "Cork", "--with", "Кork"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(column("CITY")[1], "Cork");
}

TEST_F(BulkCommands, CaseConvertsTheChosenFields) {
    const auto r = runCli({"case", file_, "--fields", "LNAME,CITY", "--to", "capital", "--filter",
                           (home_ / "jo.FLT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Converted 2 records"), std::string::npos) << r.err;
    EXPECT_EQ(column("LNAME"),
              (std::vector<std::string>{"Jones", "Jordan", "brown", "jonas", "smith"}));
    ASSERT_EQ(runCli({"case", file_, "--fields", "all", "--to", "upper"}).status, 0);
    EXPECT_EQ(column("LNAME"),
              (std::vector<std::string>{"JONES", "JORDAN", "BROWN", "jonas", "smith"}));
    EXPECT_EQ(runCli({"case", file_, "--fields", "MEMO", "--to", "upper"}).status, 1);
}

}  // namespace
