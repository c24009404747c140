#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/commands.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"
#include "xbase/temp_dir.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string out, err;
};

Result runCli(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = vm::cli::run(args, out, err);
    return {status, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (dir_ / "ADDR.DBF").string();
        Table t = Table::create(path_, {{"LNAME", FieldType::Character, 20, 0},
                                        {"CITY", FieldType::Character, 20, 0},
                                        {"ISDEL", FieldType::Logical, 1, 0},
                                        {"MEMO", FieldType::Memo, 10, 0}});
        auto add = [&](const char* name, const char* city, const char* memo) {
            t.append();
            t.setString("LNAME", name);
            t.setString("CITY", city);
            t.setLogical(t.requireField("ISDEL"), false);
            t.setMemo(t.requireField("MEMO"), memo);
        };
        add("Jones", "Dayton", "");
        add("Johnson, Jr.", "Zürich", "line one\r\nsays \"hi\"");
        add("Brown", "Dayton", "");
        add("Gone", "Nowhere", "");
        t.deleteRecord();
    }

    TempDir dir_;
    std::string path_;
};

}  // namespace

TEST_F(CliTest, ListWritesCsvWithHeaderAndQuoting) {
    Result r = runCli({"list", path_, "--fields", "lname,city,memo"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "LNAME,CITY,MEMO\r\n"
              "Jones,Dayton,\r\n"
              "\"Johnson, Jr.\",Zürich,\"line one\r\nsays \"\"hi\"\"\"\r\n"
              "Brown,Dayton,\r\n");
}

TEST_F(CliTest, ListLeavesMemosOutUnlessNamedAndDeletedUnlessAsked) {
    Result r = runCli({"list", path_, "--deleted"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), "LNAME,CITY,ISDEL");
    EXPECT_NE(r.out.find("Gone"), std::string::npos);
    EXPECT_EQ(runCli({"list", path_}).out.find("Gone"), std::string::npos);
}

TEST_F(CliTest, QueryFiltersListAndCount) {
    Result listed = runCli({"list", path_, "--fields", "LNAME", "--query", "UPPER(LNAME)=\"JO\""});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "LNAME\r\nJones\r\n\"Johnson, Jr.\"\r\n");
    Result counted = runCli({"count", path_, "--query", "CITY=\"Dayton\" .and. !ISDEL"});
    ASSERT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.out, "2\n");
    EXPECT_EQ(runCli({"count", path_, "--query", ".T.", "--deleted"}).out, "4\n");
}

TEST_F(CliTest, InfoDescribesTheTable) {
    Result r = runCli({"info", path_});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* expected : {"Version: 0xf5", "Code page: 1252", "Records: 4", "ADDR.FPT",
                                 "  LNAME C 20 0", "  MEMO M 10 0"}) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
    }
}

TEST_F(CliTest, UserErrorsGiveOneLineAndStatusOne) {
    const std::vector<std::vector<std::string>> cases = {
        {"list", (dir_ / "missing.dbf").string()},
        {"count", path_},
        {"count", path_, "--query", "UPPER(LNAME"},
        {"count", path_, "--query", "LNAME"},
        {"list", path_, "--fields", "NOSUCH"},
        {"frobnicate", path_},
        {"list", path_, "--bogus"},
        {"list"},
        {"list", path_, "--order", "NOSUCH"},
        {"list", path_, "--sort", "Middle Name"},
        {"seek", path_, "JONES"},
        {"index", path_, "LNAME"},
        {"index", path_, "BAD", "UPPER(NOSUCH)"},
        // A query that cannot be run writes nothing, not even the header.
        {"list", path_, "--query", "UPPER(LNAME"},
        {"list", path_, "--query", "LNAME"},
        {"list", path_, "--query", "1/0>0"},
        {"list", path_, "--query", "LEN(LNAME)/(RECNO()-1) > 0", "--deleted"},
        {"count", path_, "--query", "1/0>0"},
        {"count", path_, "--query", "!ISDEL .and. 1/(RECNO()-3)>0"},
    };
    for (const auto& args : cases) {
        Result r = runCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
        ASSERT_FALSE(r.err.empty()) << args[0];
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_EQ(runCli({"--help"}).status, 0);
}

TEST_F(CliTest, DivisionByZeroIsNamed) {
    Result r = runCli({"count", path_, "--query", "LEN(LNAME)/0 > 1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velmontra-cli: Division by zero at position 11\n");
}

// Memo damage found while listing: one line naming the memo file, status 1.
TEST_F(CliTest, DamagedMemoFileFailsTheList) {
    const std::string memo = (dir_ / "ADDR.FPT").string();
    const std::string sound = readFileBytes(memo);
    struct Damage {
        std::size_t at;
        std::string bytes;
    };
    // The block size made 1; the first memo's length (block 8) made huge.
    for (const Damage& d :
         {Damage{6, std::string("\0\1", 2)}, Damage{8 * 64 + 4, "\xFF\xFF\xFF\x00"}}) {
        std::string spoiled = sound;
        spoiled.replace(d.at, d.bytes.size(), d.bytes);
        writeFileBytes(memo, spoiled);
        Result r = runCli({"list", path_, "--fields", "LNAME,MEMO"});
        EXPECT_EQ(r.status, 1) << d.at;
        EXPECT_NE(r.err.find(memo), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.out.find("Johnson"), std::string::npos) << r.out;
    }
}

// A FIFO given as a filter file is refused instead of waiting for a writer;
// in a child with an alarm, since the failure guarded against is a hang.
TEST_F(CliTest, FifoAsFilterFileIsRefused) {
    const std::string fifo = (dir_ / "F.FLT").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EXIT(
        {
            ::alarm(10);
            Result r = runCli({"count", path_, "--filter", fifo});
            std::_Exit(r.status == 1 && r.err.find(fifo) != std::string::npos ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(CliTest, InfoSaysWhenTheCodePageIsUnknown) {
    const std::string sound = readFileBytes(path_);
    const std::vector<std::pair<char, std::string>> cases = {
        {'\x7D', "Code page: unknown (byte 0x7d), read as Windows-1252\n"},
        {'\xC9', "Code page: 1251\n"},
        {'\x00', "Code page: 1252\n"},
    };
    for (const auto& [mark, line] : cases) {
        std::string table = sound;
        table[29] = mark;
        writeFileBytes(path_, table);
        Result r = runCli({"info", path_});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    }
}

TEST_F(CliTest, IndexListInOrderSeekAndReindex) {
    Result r = runCli({"index", path_, "lname", "UPPER(LNAME)"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("100%"), std::string::npos) << r.err;
    ASSERT_EQ(runCli({"index", path_, "CITY", "UPPER(CITY)"}).status, 0);

    r = runCli({"list", path_, "--order", "LNAME", "--fields", "LNAME"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "LNAME\r\nBrown\r\n\"Johnson, Jr.\"\r\nJones\r\n");

    struct Case {
        std::vector<std::string> extra;
        const char* out;
    };
    const std::vector<Case> seeks = {
        {{"JOHN"}, "2\n"},
        {{"JOHN", "--exact"}, "not found\n"},
        {{"JONES", "--exact"}, "1\n"},
        {{"GONE"}, "not found\n"},
        {{"GONE", "--deleted"}, "4\n"},
        {{"C", "--soft"}, "not found (next greater key at record 2)\n"},
    };
    for (const Case& c : seeks) {
        std::vector<std::string> args = {"seek", path_, "--order", "lname"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.extra[0];
    }

    r = runCli({"reindex", path_});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runCli({"info", path_});
    EXPECT_NE(r.out.find("Records: 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Tags:\n  LNAME UPPER(LNAME)\n  CITY UPPER(CITY)\n"), std::string::npos)
        << r.out;
    r = runCli({"list", path_, "--order", "CITY", "--fields", "CITY"});
    EXPECT_EQ(r.out, "CITY\r\nDayton\r\nDayton\r\nZürich\r\n");
}

TEST(CliAddressFiles, CreateCheckListCalculatedFieldsAndReindex) {
    TempDir home;
    writeFileBytes(home / "VELMON.ini",
                   "[NewFileFieldLengths]\r\nFieldLNAME=50\r\n[Misc]\r\nGlobalTagId=ABC\r\n");
    setenv("VELMONTRA_HOME", home.path().c_str(), 1);
    const std::string file = (home / "list.DBF").string();

    Result r = runCli({"create", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(runCli({"create", file}).status, 1);
    r = runCli({"check", file});
    EXPECT_EQ(r.out, "valid\n");
    {
        Table t = Table::open(file);
        EXPECT_EQ(t.layout()[*t.fieldIndex("LNAME")].width, 50);
        const std::vector<std::vector<const char*>> people = {
            {"Jones", "John", "Q", "Dayton", "OH", "ABC"},
            {"Brown", "Ann", "", "", "NY", "OLD"},
            {"Gone", "Al", "", "", "", ""}};
        for (const auto& p : people) {
            t.append();
            const char* fields[] = {"LNAME", "FNAME", "MIDDLE", "CITY", "STATE", "TAG"};
            for (int i = 0; i < 6; ++i) t.setString(fields[i], p[i]);
            t.commit();
        }
        t.deleteRecord();
    }
    r = runCli(
        {"list", file, "--order", "LNAME", "--fields", "LNAME,FullName,CityStateZip,Tagged"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "LNAME,FullName,CityStateZip,Tagged\r\nBrown,Ann Brown,NY ,No\r\n"
              "Jones,John Q Jones,Dayton OH ,Yes\r\n");
    // The sort orders by the names the Sort menu shows.
    r = runCli({"list", file, "--sort", "city", "--fields", "LNAME", "--deleted"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "LNAME\r\nGone\r\nBrown\r\nJones\r\n");
    r = runCli({"list", file, "--sort", "Last Name", "--fields", "LNAME", "--deleted"});
    EXPECT_EQ(r.out, "LNAME\r\nBrown\r\nGone\r\nJones\r\n");

    r = runCli({"reindex", file});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runCli({"info", file});
    EXPECT_NE(r.out.find("Records: 2"), std::string::npos);
    EXPECT_NE(r.out.find("  NOTISDEL !ISDEL\n"), std::string::npos) << r.out;

    // A tag gone from the index: check names it and fails.
    {
        Table t = Table::open(file);
        t.createIndex({{"LNAME", "UPPER(LNAME)+UPPER(FNAME)"}});
    }
    r = runCli({"check", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NAME"), std::string::npos) << r.err;
    unsetenv("VELMONTRA_HOME");
}

// An index the table has outgrown is reported by every command and used by
// none; check leaves the files as they were; adding a tag rebuilds them all.
TEST(CliAddressFiles, StaleIndexIsReportedNeverUsed) {
    TempDir home;
    writeFileBytes(home / "VELMON.ini", "[Misc]\r\nGlobalTagId=ABC\r\n");
    setenv("VELMONTRA_HOME", home.path().c_str(), 1);
    const std::string file = (home / "list.DBF").string();
    ASSERT_EQ(runCli({"create", file}).status, 0);
    {
        // Written without its index, as another program or a kill would.
        Table t = Table::open(file);
        t.closeIndexes();
        for (const char* name : {"Young", "Adams"}) {
            t.append();
            t.setString("LNAME", name);
        }
    }
    const fs::path cdx = home / "list.CDX";
    const std::string tableBefore = readFileBytes(file), indexBefore = readFileBytes(cdx);
    const auto tableTime = fs::last_write_time(file), indexTime = fs::last_write_time(cdx);

    Result r = runCli({"check", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("out of date"), std::string::npos) << r.err;
    EXPECT_EQ(readFileBytes(file), tableBefore);
    EXPECT_EQ(readFileBytes(cdx), indexBefore);
    EXPECT_EQ(fs::last_write_time(file), tableTime);
    EXPECT_EQ(fs::last_write_time(cdx), indexTime);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", file, "--order", "LNAME"},
          std::vector<std::string>{"seek", file, "--order", "LNAME", "ADAMS"}}) {
        r = runCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }

    r = runCli({"index", file, "EXTRA", "UPPER(CITY)"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(runCli({"check", file}).out, "valid\n");
    r = runCli({"list", file, "--order", "LNAME", "--fields", "LNAME"});
    EXPECT_EQ(r.out, "LNAME\r\nAdams\r\nYoung\r\n");
    EXPECT_NE(runCli({"info", file}).out.find("  EXTRA UPPER(CITY)\n"), std::string::npos);
    unsetenv("VELMONTRA_HOME");
}
