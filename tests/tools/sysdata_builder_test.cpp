/*
 * Tests how a CSV system-table source becomes a table with its index. parseSysdataSource checks
 * the header and that each row has one value per field. buildSysdataTable converts each value to
 * its field and writes the .DBF with one tag in a .CDX. The make_sysdata tool runs both for the
 * build. The checks read the table back, list the files left after success and after each kind of
 * failure, and compare error texts that name file, line and field.
 */
#include "sysdata_builder.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sysdata_source.h"
#include "xbase/error.h"
#include "xbase/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vm::tools::buildSysdataTable;
using vm::tools::parseSysdataSource;

const xbase::TagDefinition kNameTag{"NAME", "UPPER(name)"};

const std::string kHeader = "NAME:C:12,QTY:N:6:2,OK:L,SINCE:D,NOTE:C:6\r\n";

// The four rows mix a quoted comma, doubled quotes, empty values, a lower-case y as a logical, and
// a line break inside a quoted value.
std::string smallCsv() {
    return kHeader +
           "\"Zeta, Inc\",1.5,T,20240131,caf\xC3\xA9\xC3\xA9\xC3\xA9\r\n"
           "alpha,-2,F,,\r\n"
           "\"Mid \"\"Co\"\"\",,,19991231,x\r\n"
           "beta,10.25,y,20000101,\"a\r\nb\"\r\n";
}

// setOrder must return 1 for the tag. The walk then lists the field in the tag's key order.
std::vector<std::string> walkTag(xbase::Table& table, const std::string& tag,
                                 const std::string& field) {
    EXPECT_EQ(table.setOrder(tag), 1);
    std::vector<std::string> keys;
    for (table.first(); !table.eof(); table.next()) keys.push_back(table.getString(field));
    return keys;
}

TEST(SysdataBuilderTest, TableReadsBackFieldForFieldInTagOrder) {
    TempDir dir;
    buildSysdataTable(parseSysdataSource(smallCsv()), dir / "SMALL.DBF", kNameTag);

    xbase::Table table = xbase::Table::open(dir / "SMALL.DBF", xbase::OpenMode::ReadOnly);
    EXPECT_EQ(table.version(), 0x03);
    ASSERT_EQ(table.layout().size(), 5u);
    EXPECT_EQ(table.layout()[1].width, 6);
    EXPECT_EQ(table.layout()[1].decimals, 2);
    ASSERT_EQ(table.recordCount(), 4u);

    struct Row {
        const char* name;
        const char* qty;
        const char* ok;
        const char* since;
        const char* note;
    };
    // Numbers come back padded to the two declared decimals (1.5 gives 1.50, -2 gives -2.00), y
    // reads back as T, and empty numeric, logical and date values stay empty.
    const Row rows[] = {{"Zeta, Inc", "1.50", "T", "20240131", "caf\xC3\xA9\xC3\xA9\xC3\xA9"},
                        {"alpha", "-2.00", "F", "", ""},
                        {"Mid \"Co\"", "", "", "19991231", "x"},
                        {"beta", "10.25", "T", "20000101", "a\r\nb"}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        table.go(i + 1);
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(table.getString("NAME"), rows[i].name);
        EXPECT_EQ(table.getString("QTY"), rows[i].qty);
        EXPECT_EQ(table.getString("OK"), rows[i].ok);
        EXPECT_EQ(table.getString("SINCE"), rows[i].since);
        EXPECT_EQ(table.getString("NOTE"), rows[i].note);
    }
    // Stored in the table's code page, not as UTF-8: six bytes fill the field.
    EXPECT_NE(readFileBytes(dir / "SMALL.DBF").find("caf\xE9\xE9\xE9"), std::string::npos);

    ASSERT_EQ(table.indexState(), xbase::IndexState::Open);
    ASSERT_EQ(table.tags().size(), 1u);
    EXPECT_EQ(table.tags()[0].name, "NAME");
    EXPECT_EQ(table.tags()[0].expression, "UPPER(name)");
    // UPPER(name) makes the order ignore case, so alpha and beta come before Mid and Zeta.
    EXPECT_EQ(walkTag(table, "NAME", "NAME"),
              (std::vector<std::string>{"alpha", "beta", "Mid \"Co\"", "Zeta, Inc"}));
}

TEST(SysdataBuilderTest, LeavesOnlyTheTableAndItsIndex) {
    TempDir dir;
    buildSysdataTable(parseSysdataSource(smallCsv()), dir / "SMALL.DBF", kNameTag);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Exactly the table and its index remain: no temporary or extra file is left beside them.
    EXPECT_EQ(names, (std::vector<std::string>{"SMALL.CDX", "SMALL.DBF"}));
}

TEST(SysdataBuilderTest, RebuildReplacesTableAndIndexTogether) {
    TempDir dir;
    buildSysdataTable(parseSysdataSource(smallCsv()), dir / "SMALL.DBF", kNameTag);
    buildSysdataTable(parseSysdataSource(kHeader + "omega,1,T,,\r\ndelta,2,F,,\r\n"),
                      dir / "SMALL.DBF", kNameTag);

    xbase::Table table = xbase::Table::open(dir / "SMALL.DBF", xbase::OpenMode::ReadOnly);
    ASSERT_EQ(table.indexState(), xbase::IndexState::Open);
    // Only the second build's two records remain, and the index walks exactly those, so the .CDX
    // was replaced along with the .DBF.
    EXPECT_EQ(walkTag(table, "NAME", "NAME"), (std::vector<std::string>{"delta", "omega"}));
}

TEST(SysdataBuilderTest, FailedBuildKeepsThePreviousFilesAndNoScraps) {
    TempDir dir;
    buildSysdataTable(parseSysdataSource(smallCsv()), dir / "SMALL.DBF", kNameTag);
    const std::string dbfBefore = readFileBytes(dir / "SMALL.DBF");
    const std::string cdxBefore = readFileBytes(dir / "SMALL.CDX");

    // The second row's name is 18 characters against NAME's width of 12, so the build fails after
    // one good row.
    const std::string bad = kHeader + "fine,1,T,,\r\nmuch too long name,1,T,,\r\n";
    EXPECT_THROW(buildSysdataTable(parseSysdataSource(bad), dir / "SMALL.DBF", kNameTag),
                 xbase::Error);
    EXPECT_EQ(readFileBytes(dir / "SMALL.DBF"), dbfBefore);
    EXPECT_EQ(readFileBytes(dir / "SMALL.CDX"), cdxBefore);
    // Two entries show the failed build left no partial files of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(SysdataBuilderTest, BadTagExpressionMakesNothing) {
    TempDir dir;
    EXPECT_THROW(buildSysdataTable(parseSysdataSource(smallCsv()), dir / "SMALL.DBF",
                                   {"NAME", "UPPER(nosuchfield)"}),
                 xbase::Error);
    // The unknown field in the tag expression makes the build throw, and the directory must end
    // empty.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

struct ValueCase {
    const char* name;
    std::string row;  // one data row after kHeader
    const char* message;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class SysdataValueErrorTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SysdataValueErrorTest, NamesLineAndField) {
    TempDir dir;
    const std::string csv = kHeader + "first,1,T,,\r\n" + GetParam().row + "\r\n";
    try {
        buildSysdataTable(parseSysdataSource(csv), dir / "T.DBF", kNameTag);
        FAIL() << "accepted";
    } catch (const xbase::Error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// 1234.5 at two decimals is written 1234.50, seven characters for a width of 6. 1.125 goes past
// the 2 decimals. Exponents, decimal commas and a lone sign are not numbers, and a date must be
// yyyymmdd with no separators.
INSTANTIATE_TEST_SUITE_P(
    Cases, SysdataValueErrorTest,
    ::testing::Values(
        ValueCase{"TextTooWide", "thirteen char,1,T,,",
                  "line 3: Field NAME: the text is 13 characters long, but the field holds 12"},
        ValueCase{"TooWideOnceEncoded", "x,1,T,,caf\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                  "line 3: Field NOTE: the text is 7 characters long, but the field holds 6"},
        ValueCase{"OutsideCodePage", "x,1,T,,\xE2\x86\x92",
                  "line 3: Field NOTE: the character \"\xE2\x86\x92\" cannot be stored in code "
                  "page 1252"},
        ValueCase{"NumberTooWide", "x,1234.5,T,,",
                  "line 3: Field QTY: the number does not fit the field's width"},
        ValueCase{"TooManyDecimals", "x,1.125,T,,",
                  "line 3: Field QTY: \"1.125\" has more than 2 decimals"},
        ValueCase{"Exponent", "x,1e2,T,,", "line 3: Field QTY: \"1e2\" is not a number"},
        ValueCase{"CommaDecimal", "x,\"1,5\",T,,", "line 3: Field QTY: \"1,5\" is not a number"},
        ValueCase{"LoneSign", "x,-,T,,", "line 3: Field QTY: \"-\" is not a number"},
        ValueCase{"Logical", "x,1,maybe,,", "line 3: Field OK: \"maybe\" is not a logical value"},
        ValueCase{"Date", "x,1,T,2024-01-31,",
                  "line 3: Field SINCE: \"2024-01-31\" is not a date in the form yyyymmdd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SysdataSourceTest, RowsMustMatchTheDeclaredFields) {
    try {
        parseSysdataSource("A:C:1,B:C:1\r\nx,y\r\n\"multi\r\nline\",y\r\nonly\r\n");
        FAIL() << "accepted";
    } catch (const xbase::Error& e) {
        EXPECT_EQ(e.kind(), xbase::Error::Kind::Format);
        EXPECT_STREQ(e.what(), "line 5: 1 values, but 2 fields are declared");
    }
    EXPECT_THROW(parseSysdataSource("A:C:1\r\nx,y\r\n"), xbase::Error);
}

TEST(SysdataSourceTest, HeaderMustBeTheFirstLine) {
    EXPECT_THROW(parseSysdataSource(""), xbase::Error);
    EXPECT_THROW(parseSysdataSource("\r\nA:C:1\r\nx\r\n"), xbase::Error);
    // Empty text, or a blank line before the header, is refused. A header alone is valid and
    // yields no rows.
    EXPECT_EQ(parseSysdataSource("A:C:1\r\n").rows.size(), 0u);
}

TEST(SysdataSourceTest, FileErrorsNameTheFile) {
    TempDir dir;
    writeFileBytes(dir / "states.csv", "A:C:1\r\nx\r\nxy,z\r\n");
    try {
        vm::tools::readSysdataSource(dir / "states.csv");
        FAIL() << "accepted";
    } catch (const xbase::Error& e) {
        // The file's name, without its directory, prefixes the message. A missing file also
        // throws.
        EXPECT_STREQ(e.what(), "states.csv: line 3: 2 values, but 1 fields are declared");
    }
    EXPECT_THROW(vm::tools::readSysdataSource(dir / "missing.csv"), xbase::Error);
}

// The command line tool as the build runs it.
int runTool(const std::string& args, const fs::path& errors) {
    // MAKE_SYSDATA_PATH comes from the build. The tool path is quoted for the shell, and standard
    // error goes to the errors file.
    const std::string command =
        std::string("'") + MAKE_SYSDATA_PATH + "' " + args + " 2>'" + errors.string() + "'";
    int status = std::system(command.c_str());
    // Returns the tool's exit status, or -1 when it did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MakeSysdataToolTest, BuildsOrReportsTheLine) {
    TempDir dir;
    writeFileBytes(dir / "good.csv", smallCsv());
    writeFileBytes(dir / "bad.csv", kHeader + "x,1,T,,\r\ny,1,T,bad,\r\n");
    const fs::path errors = dir / "errors.txt";
    const std::string out = (dir / "out").string();
    fs::create_directory(dir / "out");

    // The arguments are the CSV, the output .DBF, the tag name and the tag expression.
    EXPECT_EQ(
        runTool("'" + (dir / "good.csv").string() + "' '" + out + "/GOOD.DBF' NAME 'UPPER(name)'",
                errors),
        0);
    EXPECT_EQ(readFileBytes(errors), "");
    xbase::Table good = xbase::Table::open(dir / "out" / "GOOD.DBF", xbase::OpenMode::ReadOnly);
    EXPECT_EQ(good.recordCount(), 4u);
    EXPECT_EQ(good.indexState(), xbase::IndexState::Open);

    EXPECT_EQ(
        runTool("'" + (dir / "bad.csv").string() + "' '" + out + "/BAD.DBF' NAME 'UPPER(name)'",
                errors),
        1);
    // On a bad value the tool writes the message, prefixed with its own name, and exits with 1. No
    // table is left behind.
    EXPECT_EQ(readFileBytes(errors),
              "make_sysdata: bad.csv: line 3: Field SINCE: \"bad\" is not a date in the form "
              "yyyymmdd\n");
    EXPECT_FALSE(fs::exists(dir / "out" / "BAD.DBF"));

    // A wrong argument count gives exit status 2, which differs from the 1 for bad data.
    EXPECT_EQ(runTool("only-one-argument", errors), 2);
}

}  // namespace
