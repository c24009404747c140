// dupes: the pairs of each check as CSV with their reason, the count on
// standard error, and the command lines refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "cli/cli_run.h"
#include "labels/address_table_fixture.h"

namespace vm::cli {
namespace {

using test::runCli;

class DupCommand : public testing::Test {
protected:
    void SetUp() override {
        struct Row {
            const char *last, *first, *street, *zip;
        };
        const Row rows[] = {{"Anne", "Lee", "12 Elm St", "12345"},
                            {"Ann", "Elee", "9 Oak Ave", "54321"},
                            {"Smith", "Robert", "1 Main St", "11111"},
                            {"SMITH", "Bob", "1 Main St.", "11111-2222"},
                            {"Smith", "Robert", "77 Pine Rd", "22222"}};
        auto table = vm::test::addressTable(dir_, {"a", "b", "c", "d", "e"});
        ASSERT_TRUE(table);
        for (std::uint32_t r = 1; r <= 5; ++r) {
            table->go(r);
            table->setString("LNAME", rows[r - 1].last);
            table->setString("FNAME", rows[r - 1].first);
            table->setString("STREET", rows[r - 1].street);
            table->setString("ZIP", rows[r - 1].zip);
            table->commit();
        }
        std::ofstream(path("nick.txt")) << "robert: bob\n";
    }
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
};

TEST_F(DupCommand, WritesEachPairWithItsReason) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> rows;  // the lines after the header
    };
    const std::vector<Case> cases = {
        // Last and first name run together: Anne Lee and Ann Elee meet.
        {{},
         {"1,same name,1,Anne,Lee,12 Elm St,12345,2,Ann,Elee,9 Oak Ave,54321",
          "2,same name,3,Smith,Robert,1 Main St,11111,5,Smith,Robert,77 Pine Rd,22222"}},
        {{"--mode", "street"}, {}},
        {{"--mode", "street", "--chars", "3"},
         {"1,same street address,3,Smith,Robert,1 Main St,11111,4,SMITH,Bob,1 Main "
          "St.,11111-2222"}},
        {{"--mode", "similar", "--nicknames", "nick.txt"},
         {"1,nickname; same household,3,Smith,Robert,1 Main St,11111,4,SMITH,Bob,1 Main "
          "St.,11111-2222",
          "2,same name,3,Smith,Robert,1 Main St,11111,5,Smith,Robert,77 Pine Rd,22222"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"dupes", path("add0001.dbf")};
        for (const std::string& o : c.options)
            args.push_back(o == "nick.txt" ? path("nick.txt") : o);
        SCOPED_TRACE(args.size() > 2 ? args[3] + " " + args.back() : std::string("name"));
        const auto result = runCli(args);
        ASSERT_EQ(result.status, 0) << result.err;
        std::string expected =
            "Pair,Reason,Record 1,Last Name 1,First Name 1,Address 1,Zip 1,Record 2,Last Name 2,"
            "First Name 2,Address 2,Zip 2\r\n";
        for (const std::string& row : c.rows) expected += row + "\r\n";
        EXPECT_EQ(result.out, expected);
        EXPECT_NE(
            result.err.find("Found " + std::to_string(c.rows.size()) + " possible duplicates"),
            std::string::npos)
            << result.err;
    }
}

TEST_F(DupCommand, RefusesBadCommandLines) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dupes"},
          {"dupes", path("add0001.dbf"), "--mode", "fuzzy"},
          {"dupes", path("add0001.dbf"), "--chars", "31"},
          {"dupes", path("add0001.dbf"), "--chars", "3x"},
          {"dupes", path("add0001.dbf"), "--mode", "similar", "--nicknames", path("none.txt")},
          {"dupes", path("missing.dbf")}}) {
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 1) << args.back();
        EXPECT_EQ(result.err.rfind("velmontra-cli: ", 0), 0u) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

}  // namespace
}  // namespace vm::cli
