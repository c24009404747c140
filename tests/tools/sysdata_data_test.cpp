// Checks on the system tables' sources as committed, and on the tables the
// build makes from them.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sysdata_builder.h"
#include "sysdata_source.h"
#include "xbase/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vm::tools::SysdataSource;

// VELMONTRA_SOURCE_DIR comes from the build, so these tests read the sources in the source tree
// itself.
const fs::path kSourceDir = fs::path(VELMONTRA_SOURCE_DIR) / "data" / "sysdata";

// A source's rows as maps from field name to value.
class SourceRows {
public:
    // Reading through readSysdataSource makes a malformed source fail here, with file and line in
    // the error. That reader has already matched each row's value count to the fields, which the
    // indexing below relies on.
    explicit SourceRows(const std::string& csv)
        : source_(vm::tools::readSysdataSource(kSourceDir / csv)) {
        for (const auto& record : source_.rows) {
            std::map<std::string, std::string> row;
            for (std::size_t i = 0; i < source_.fields.size(); ++i) {
                row[source_.fields[i].name] = record.values[i];
            }
            rows_.push_back(std::move(row));
        }
    }
    const SysdataSource& source() const { return source_; }
    const std::vector<std::map<std::string, std::string>>& rows() const { return rows_; }

private:
    SysdataSource source_;
    std::vector<std::map<std::string, std::string>> rows_;
};

// Writes each field back as NAME:TYPE:WIDTH, adds :DECIMALS only for numerics, and puts a comma
// after every field, so the string ends in a comma. The cast takes the type's value as its letter.
std::string declared(const SysdataSource& source) {
    std::string out;
    for (const auto& f : source.fields) {
        out += f.name + ":" + static_cast<char>(f.type) + ":" + std::to_string(f.width);
        if (f.type == xbase::FieldType::Numeric) out += ":" + std::to_string(f.decimals);
        out += ",";
    }
    return out;
}

double number(const std::map<std::string, std::string>& row, const std::string& field) {
    // at() throws on an unknown field, and stod throws on empty or non-numeric text, so a blank
    // number fails the test instead of reading as zero.
    return std::stod(row.at(field));
}

// The fields and types the program reads from the label stock table.
TEST(LabelStockDataTest, DeclaresTheFieldsTheProgramReads) {
    SourceRows lbltpl("lbltpl.csv");
    EXPECT_EQ(declared(lbltpl.source()),
              "DESCRIPT:C:60,LBLHEIGHT:N:6:3,LBLWIDTH:N:6:3,NBRACROSS:N:3:0,NBRDOWN:N:3:0,"
              "TOPMARG:N:6:3,LEFTMARG:N:6:3,HORIZPITCH:N:6:3,VERTPITCH:N:6:3,SHEETWIDTH:N:6:3,"
              "SHEETDEPTH:N:6:3,PRINTER:C:2,PAPERSIZE:C:5,LBLSHAPE:C:2,MANUFAC:C:10,"
              "PRODTYPE:C:25,MIDEXTRAX:N:6:3,MIDEXTRAY:N:6:3,ART:C:12,");
    // At least 500 templates must be present.
    EXPECT_GE(lbltpl.rows().size(), 500u);
}

TEST(LabelStockDataTest, EveryTemplateFitsItsSheetAndUsesKnownCodes) {
    const std::set<std::string> printers = {"LJ", "IJ", "DM", "LP"};
    const std::set<std::string> shapes = {"RR", "SR", "EL"};
    const std::set<std::string> products = {"ADDRESS/SHIPPING LABELS", "CARD PRODUCTS",
                                            "DISKETTE LABELS",         "FILE FOLDER LABELS",
                                            "INDEX PRODUCTS",          "MISCELLANEOUS"};
    std::set<std::string> descriptions;
    SourceRows lbltpl("lbltpl.csv");
    for (const auto& row : lbltpl.rows()) {
        const std::string& name = row.at("DESCRIPT");
        SCOPED_TRACE(name);
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Descriptions are compared upper-cased, like the UPPER(descript) tag, so two that differ
        // only in case count as duplicates.
        EXPECT_TRUE(descriptions.insert(upper).second) << "described twice";

        const double width = number(row, "LBLWIDTH"), height = number(row, "LBLHEIGHT");
        const int across = std::stoi(row.at("NBRACROSS")), down = std::stoi(row.at("NBRDOWN"));
        const double left = number(row, "LEFTMARG"), top = number(row, "TOPMARG");
        const double hpitch = number(row, "HORIZPITCH"), vpitch = number(row, "VERTPITCH");
        const double sheetW = number(row, "SHEETWIDTH"), sheetH = number(row, "SHEETDEPTH");
        // Extras move the right and bottom halves; zero or less adds nothing.
        const double extraX = std::max(0.0, number(row, "MIDEXTRAX"));
        const double extraY = std::max(0.0, number(row, "MIDEXTRAY"));
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_GE(across, 1);
        EXPECT_GE(down, 1);
        EXPECT_GE(left, 0);
        EXPECT_GE(top, 0);
        // A pitch only has to cover the label when there is more than one label across or down.
        if (across > 1) {
            EXPECT_GE(hpitch, width);
        }
        if (down > 1) {
            EXPECT_GE(vpitch, height);
        }
        // The last label's far edge is margin plus the pitches before it, plus the extra when
        // there is more than one label, plus its own size, within 0.001 inch of the sheet. For the
        // default template: 0.188 + 2 × 2.75 + 2.625 = 8.313 ≤ 8.5 across, and 0.5 + 9 × 1 + 1 =
        // 10.5 ≤ 11 down.
        EXPECT_LE(left + (across - 1) * hpitch + (across > 1 ? extraX : 0) + width, sheetW + 0.001);
        EXPECT_LE(top + (down - 1) * vpitch + (down > 1 ? extraY : 0) + height, sheetH + 0.001);

        const std::string& paper = row.at("PAPERSIZE");
        // Known paper codes fix the sheet: letter exactly, A4 and A5 from millimetres within 0.001
        // inch. The two user codes fix only the orientation, and any other code fails.
        if (paper == "LTR") {
            EXPECT_EQ(sheetW, 8.5);
            EXPECT_EQ(sheetH, 11.0);
        } else if (paper == "A4") {
            EXPECT_NEAR(sheetW, 210 / 25.4, 0.001);
            EXPECT_NEAR(sheetH, 297 / 25.4, 0.001);
        } else if (paper == "A5") {
            EXPECT_NEAR(sheetW, 148 / 25.4, 0.001);
            EXPECT_NEAR(sheetH, 210 / 25.4, 0.001);
        } else if (paper == "USERP") {
            EXPECT_LE(sheetW, sheetH);
        } else if (paper == "USERL") {
            EXPECT_GT(sheetW, sheetH);
        } else {
            ADD_FAILURE() << "paper code " << paper;
        }
        // Printer, shape and product codes must each come from the known sets above.
        EXPECT_TRUE(printers.count(row.at("PRINTER"))) << row.at("PRINTER");
        EXPECT_TRUE(shapes.count(row.at("LBLSHAPE"))) << row.at("LBLSHAPE");
        EXPECT_TRUE(products.count(row.at("PRODTYPE"))) << row.at("PRODTYPE");
        EXPECT_FALSE(row.at("MANUFAC").empty());
    }
}

// The default label setup names this template and uses its geometry.
TEST(LabelStockDataTest, HoldsTheDefaultAvery5160) {
    SourceRows lbltpl("lbltpl.csv");
    auto it = std::find_if(lbltpl.rows().begin(), lbltpl.rows().end(), [](const auto& row) {
        return row.at("DESCRIPT") == "Avery 5160  Address";
    });
    // The description must match exactly, two spaces included, and ASSERT stops the test before a
    // missing row is dereferenced.
    ASSERT_NE(it, lbltpl.rows().end());
    const auto& row = *it;
    // Exact double comparison holds because stod and the literal turn the same decimal text into
    // the same double.
    EXPECT_EQ(number(row, "LBLHEIGHT"), 1.0);
    EXPECT_EQ(number(row, "LBLWIDTH"), 2.625);
    EXPECT_EQ(row.at("NBRACROSS"), "3");
    EXPECT_EQ(row.at("NBRDOWN"), "10");
    EXPECT_EQ(number(row, "TOPMARG"), 0.5);
    EXPECT_EQ(number(row, "LEFTMARG"), 0.188);
    EXPECT_EQ(number(row, "HORIZPITCH"), 2.75);
    EXPECT_EQ(number(row, "VERTPITCH"), 1.0);
    EXPECT_EQ(number(row, "SHEETWIDTH"), 8.5);
    EXPECT_EQ(number(row, "SHEETDEPTH"), 11.0);
    EXPECT_EQ(row.at("PRINTER"), "LJ");
    EXPECT_EQ(row.at("PAPERSIZE"), "LTR");
    EXPECT_EQ(row.at("LBLSHAPE"), "RR");
    EXPECT_EQ(row.at("MANUFAC"), "AVERY");
    EXPECT_EQ(row.at("PRODTYPE"), "ADDRESS/SHIPPING LABELS");
    EXPECT_EQ(number(row, "MIDEXTRAX"), 0.0);
    EXPECT_EQ(number(row, "MIDEXTRAY"), 0.0);
}

TEST(StateZipDataTest, CoversEveryStateTerritoryAndProvince) {
    SourceRows csz("csz.csv");
    EXPECT_EQ(declared(csz.source()), "NAME:C:20,STATE:C:4,LOW_ZIP:C:10,HIGH_ZIP:C:10,");

    const std::vector<std::string> required = {
        "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA",
        "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ",
        "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT",
        "VA", "WA", "WV", "WI", "WY", "DC", "PR", "VI", "GU", "AS", "MP", "AA", "AE", "AP", "AB",
        "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT"};
    std::map<std::string, int> seen;
    for (const auto& row : csz.rows()) ++seen[row.at("STATE")];
    // Each of these 72 codes must have exactly one row.
    for (const auto& code : required) EXPECT_EQ(seen[code], 1) << code;
    // Any other code present must also have just one row.
    for (const auto& [code, count] : seen) EXPECT_EQ(count, 1) << code << " has several rows";
}

// Exactly five ASCII digits.
bool isUsZip(const std::string& s) {
    return s.size() == 5 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pattern letter, digit, letter, space, digit, letter, digit, upper-case letters only.
bool isCanadianPostalCode(const std::string& s) {
    auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return s.size() == 7 && letter(s[0]) && digit(s[1]) && letter(s[2]) && s[3] == ' ' &&
           digit(s[4]) && letter(s[5]) && digit(s[6]);
}

TEST(StateZipDataTest, RangesAreWellFormed) {
    SourceRows csz("csz.csv");
    for (const auto& row : csz.rows()) {
        const std::string& low = row.at("LOW_ZIP");
        const std::string& high = row.at("HIGH_ZIP");
        SCOPED_TRACE(row.at("STATE"));
        EXPECT_FALSE(row.at("NAME").empty());
        // Comparing as text orders the bounds correctly because both have the same form and
        // length.
        EXPECT_LE(low, high);
        EXPECT_TRUE((isUsZip(low) && isUsZip(high)) ||
                    (isCanadianPostalCode(low) && isCanadianPostalCode(high)))
            << low << " " << high;
    }
}

TEST(StateZipDataTest, ChecksZipsAsText) {
    // A ZIP passes when LOW_ZIP <= zip <= HIGH_ZIP as text.
    std::map<std::string, std::pair<std::string, std::string>> ranges;
    SourceRows csz("csz.csv");
    for (const auto& row : csz.rows()) {
        ranges[row.at("STATE")] = {row.at("LOW_ZIP"), row.at("HIGH_ZIP")};
    }
    auto passes = [&](const std::string& state, const std::string& zip) {
        const auto& [low, high] = ranges.at(state);
        // Codes of one length compare as text in the same order as their characters, so for NY
        // 09999 falls below the range and 15000 above it.
        return low <= zip && zip <= high;
    };
    const struct {
        const char* state;
        const char* zip;
        bool ok;
    } cases[] = {{"NY", "10001", true},   {"NY", "14999", true},    {"NY", "09999", false},
                 {"NY", "15000", false},  {"CA", "94103", true},    {"CA", "10001", false},
                 {"MA", "02108", true},   {"PR", "00901", true},    {"AK", "99701", true},
                 {"ON", "M5V 3L9", true}, {"ON", "H2X 1Y4", false}, {"QC", "H2X 1Y4", true},
                 {"NU", "X0A 0H0", true}, {"NT", "X1A 2P8", true},  {"NT", "X0A 0H0", false},
                 {"BC", "V6B 4Y8", true}};
    // Each case must pass or fail as listed. A code valid for one province, such as H2X 1Y4, must
    // fail for another.
    for (const auto& c : cases) EXPECT_EQ(passes(c.state, c.zip), c.ok) << c.state << " " << c.zip;
}

// Each source made into its table: every record appears once in its tag,
// in key order.
struct TableCase {
    const char* csv;
    const char* table;
    const char* tag;
    const char* expression;
    const char* keyField;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.csv;
}

class SysdataTableTest : public ::testing::TestWithParam<TableCase> {};

std::string upperAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An ASSERT here returns only from this helper, so the calling test carries on, already marked
// failed.
void expectTagWalksEveryRecordInOrder(xbase::Table& table, const TableCase& c, std::size_t rows) {
    ASSERT_EQ(table.indexState(), xbase::IndexState::Open);
    ASSERT_EQ(table.tags().size(), 1u);
    EXPECT_EQ(table.tags()[0].name, c.tag);
    EXPECT_EQ(table.tags()[0].expression, c.expression);
    EXPECT_EQ(table.recordCount(), rows);
    ASSERT_EQ(table.setOrder(c.tag), 1);
    std::set<std::uint32_t> visited;
    std::string previous;
    for (table.first(); !table.eof(); table.next()) {
        // No record number may repeat, and the total visited must equal the source's rows, so the
        // tag holds every record once.
        EXPECT_TRUE(visited.insert(table.recNo()).second);
        // Keys are upper-cased to match the UPPER() tag expressions and must never decrease.
        std::string key = upperAscii(table.getString(c.keyField));
        EXPECT_LE(previous, key);
        previous = key;
    }
    EXPECT_EQ(visited.size(), rows);
}

TEST_P(SysdataTableTest, SourceBuildsIntoAnOrderedTable) {
    const TableCase& c = GetParam();
    TempDir dir;
    SysdataSource source = vm::tools::readSysdataSource(kSourceDir / c.csv);
    const fs::path dbf = dir / (std::string(c.table) + ".DBF");
    // Builds into a fresh temporary directory, checking the source and builder apart from the
    // build tree.
    vm::tools::buildSysdataTable(source, dbf, {c.tag, c.expression});
    xbase::Table table = xbase::Table::open(dbf, xbase::OpenMode::ReadOnly);
    expectTagWalksEveryRecordInOrder(table, c, source.rows.size());
}

// The build tree's bin/sysdata holds the tables as the program finds them.
TEST_P(SysdataTableTest, BuildTreeHoldsTheTable) {
    const TableCase& c = GetParam();
    SysdataSource source = vm::tools::readSysdataSource(kSourceDir / c.csv);
    // VELMONTRA_SYSDATA_DIR comes from the build. Both the table and its .CDX must be there,
    // holding exactly the committed source's records.
    const fs::path dbf = fs::path(VELMONTRA_SYSDATA_DIR) / (std::string(c.table) + ".DBF");
    ASSERT_TRUE(fs::exists(fs::path(VELMONTRA_SYSDATA_DIR) / (std::string(c.table) + ".CDX")));
    xbase::Table table = xbase::Table::open(dbf, xbase::OpenMode::ReadOnly);
    // The same version byte the builder test expects from a fresh build.
    EXPECT_EQ(table.version(), 0x03);
    expectTagWalksEveryRecordInOrder(table, c, source.rows.size());
}

// Each instance is named after its table.
INSTANTIATE_TEST_SUITE_P(
    Delivered, SysdataTableTest,
    ::testing::Values(TableCase{"lbltpl.csv", "LBLTPL", "DESCRIPT", "UPPER(descript)", "DESCRIPT"},
                      TableCase{"csz.csv", "CSZ", "STATE", "UPPER(state)", "STATE"}),
    [](const auto& info) { return std::string(info.param.table); });

}  // namespace
