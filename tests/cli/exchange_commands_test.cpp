// import and export: records out to each format and back into a new address
// file, and the command lines that are refused before anything is written.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cli/cli_run.h"
#include "exchange/older_release_fixture.h"
#include "labels/address_table_fixture.h"

namespace vm::cli {
namespace {

using test::runCli;

class ExchangeCommands : public testing::Test {
protected:
    void SetUp() override {
        auto address = vm::test::addressTable(dir_, {"Carter", "Adams", "Gone"});
        ASSERT_TRUE(address);
        for (const char* name : {"Carter", "Adams", "Gone"}) {
            address->go(vm::test::recordOf(*address, QLatin1String(name)));
            address->setString("CITY", name[0] == 'C' ? "Springfield, IL" : "Dover");
            address->setLogical(address->requireField("ISDEL"), name[0] == 'G');
            address->commit();
        }
    }
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
};

TEST_F(ExchangeCommands, RecordsGoOutAndComeBackInEveryFormat) {
    for (const char* format : {"--csv", "--dbf", "--vcard"}) {
        SCOPED_TRACE(format);
        const std::string out = path(std::string(format) == "--dbf" ? "out.dbf" : "out.txt");
        auto result = runCli({"export", path("add0001.dbf"), out, format});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("2 records written"), std::string::npos) << result.err;
        const std::string dest = path("dest.dbf");
        std::filesystem::remove(dest);
        std::filesystem::remove(path("dest.cdx"));
        std::filesystem::remove(path("dest.fpt"));
        ASSERT_EQ(runCli({"create", dest}).status, 0);
        result = runCli({"import", dest, out, format});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("Import complete. Imported 2 records."), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("2 read, 2 imported (0 with 0 values cut), 0 refused, 0 skipped"),
                  std::string::npos)
            << result.err;
        result = runCli({"list", dest, "--fields", "LNAME,CITY", "--order", "LNAME"});
        EXPECT_EQ(result.out, "LNAME,CITY\r\nAdams,Dover\r\nCarter,\"Springfield, IL\"\r\n");
    }
}

// Record order by default; --order gives the records in that tag's order, in
// the CSV and in the new DBF's own record order alike.
TEST_F(ExchangeCommands, OrderGivesTheRecordsInTheOrderOfATag) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "LNAME\r\nCarter\r\nAdams\r\n"},
        {{"--order", "lname"}, "LNAME\r\nAdams\r\nCarter\r\n"},
    };
    for (const auto& [order, expected] : cases) {
        SCOPED_TRACE(order.empty() ? "record order" : order[1]);
        for (const char* format : {"--csv", "--dbf"}) {
            const bool dbf = std::string(format) == "--dbf";
            const std::string out = path(dbf ? "out.dbf" : "out.csv");
            std::vector<std::string> args = {"export", path("add0001.dbf"), out,
                                             format,   "--fields",          "LNAME"};
            args.insert(args.end(), order.begin(), order.end());
            const auto result = runCli(args);
            ASSERT_EQ(result.status, 0) << result.err;
            if (dbf) {
                EXPECT_EQ(runCli({"list", out, "--fields", "LNAME"}).out, expected);
            } else {
                QFile written(QString::fromStdString(out));
                ASSERT_TRUE(written.open(QIODevice::ReadOnly));
                EXPECT_EQ(written.readAll().toStdString(), expected);
            }
        }
    }
}

TEST_F(ExchangeCommands, AMatchListFillsTheFieldsItNames) {
    QFile csv(dir_.filePath("in.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Smith,Rome,1234567890123\nJones,Oslo,5\n");
    csv.close();
    const auto result = runCli({"import", path("add0001.dbf"), path("in.csv"), "--csv", "--match",
                                "1=LNAME,Field 2=City,3=Zip/Postal Code"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("line 1: Zip/Postal Code cut to 10 characters"), std::string::npos)
        << result.err;
    EXPECT_EQ(runCli({"count", path("add0001.dbf"), "--query", "ZIP = \"1234567890\""}).out, "1\n");
}

TEST_F(ExchangeCommands, WrongCommandLinesAreRefusedBeforeAnythingIsWritten) {
    const std::string table = path("add0001.dbf"), csv = path("in.csv");
    QFile file(QString::fromStdString(csv));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Smith,Rome\n");
    file.close();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"import", table, table}, "import needs one of --csv, --dbf, --vcard and --older"},
        {{"import", table}, "import needs an address file and a source file"},
        {{"import", table, table, "--csv", "--dbf"},
         "import takes one of --csv, --dbf, --vcard and --older"},
        {{"import", table, table, "--older"}, "Cannot import a file to itself"},
        {{"import", table, csv, "--older", "1", "--match", "1=LNAME"},
         "--older fills the fields by itself"},
        {{"import", table, table, "--dbf"}, "into itself"},
        {{"import", table, table, "--dbf", "--preset", "outlook"},
         "--preset applies to --csv only"},
        {{"import", table, table, "--csv", "--encoding", "latin9"},
         "--encoding takes utf-8 or cp1252"},
        {{"import", table, csv, "--csv", "--match", "1=NOPE"}, "no field NOPE"},
        {{"export", table, path("out.txt"), "--dbf"}, "Must have a .DBF extension"},
        {{"export", table, path("ADD0001.DBF"), "--dbf"}, "Cannot copy a file to itself!"},
        {{"export", table, path("o.csv"), "--csv", "--fields", "LNAME,NOPE"}, "no field NOPE"},
        {{"export", table, path("o.csv"), "--csv", "--match", "x"}, "export does not take --match"},
        {{"export", table, path("o.csv"), "--csv", "--order", "NOPE"}, "no index tag NOPE"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    }
    EXPECT_EQ(runCli({"count", table, "--query", ".T."}).out, "3\n");
    EXPECT_FALSE(QFile::exists(dir_.filePath("out.txt")));
    EXPECT_FALSE(QFile::exists(dir_.filePath("o.csv")));
}

TEST_F(ExchangeCommands, AnOlderReleaseFileIsFoundByItsFieldsOrRefusedUnderTheOtherRelease) {
    vm::test::makeOlderFile(path("old.dbf"), OlderRelease::V1,
                            {{{"LNAME", "Old"}, {"NOTES", "VIP"}, {"DATE", "someday"}}});
    auto result = runCli({"import", path("add0001.dbf"), path("old.dbf"), "--older", "2"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("old.dbf does not appear to be a Velmontra 2.x DBF"),
              std::string::npos)
        << result.err;
    result = runCli({"import", path("add0001.dbf"), path("old.dbf"), "--older"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* said : {"a Velmontra 1.x DBF (found by its fields)",
                             "record 1: DATE left empty: \"someday\" is no date",
                             "Import complete. Imported 1 records.",
                             "1 read, 1 imported (0 with 0 values cut, 1 with DATE left empty)"}) {
        EXPECT_NE(result.err.find(said), std::string::npos) << said << "\n" << result.err;
    }
    EXPECT_EQ(runCli({"count", path("add0001.dbf"), "--query", "CODES = \"VIP\""}).out, "1\n");
}

}  // namespace
}  // namespace vm::cli
