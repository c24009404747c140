#include "field_header.h"

#include <gtest/gtest.h>

#include "xbase/error.h"

namespace {

using vm::tools::parseFieldHeader;
using xbase::FieldDeclaration;
using xbase::FieldType;

TEST(FieldHeaderTest, DeclaresEveryType) {
    std::vector<FieldDeclaration> fields = parseFieldHeader(
        {"descript:C:60", "LBLHEIGHT:N:6:3", "NBRACROSS:n:3", "ACTIVE:L", "SINCE:D:8", "FLAG:L:1"});
    ASSERT_EQ(fields.size(), 6u);
    struct Expected {
        const char* name;
        FieldType type;
        int width;
        int decimals;
    };
    const Expected expected[] = {
        {"DESCRIPT", FieldType::Character, 60, 0}, {"LBLHEIGHT", FieldType::Numeric, 6, 3},
        {"NBRACROSS", FieldType::Numeric, 3, 0},   {"ACTIVE", FieldType::Logical, 1, 0},
        {"SINCE", FieldType::Date, 8, 0},          {"FLAG", FieldType::Logical, 1, 0}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(fields[i].width, expected[i].width) << expected[i].name;
        EXPECT_EQ(fields[i].decimals, expected[i].decimals) << expected[i].name;
    }
}

struct BadHeader {
    std::vector<std::string> columns;
    const char* message;
};

void PrintTo(const BadHeader& h, std::ostream* os) {
    *os << h.message;
}

class FieldHeaderErrorTest : public ::testing::TestWithParam<BadHeader> {};

TEST_P(FieldHeaderErrorTest, NamesTheColumn) {
    try {
        parseFieldHeader(GetParam().columns);
        FAIL() << "accepted";
    } catch (const xbase::Error& e) {
        EXPECT_EQ(e.kind(), xbase::Error::Kind::Format);
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Rejected names start with a digit, run past ten characters or hold a space. C widths must be 1
// to 254 and N widths 1 to 20, while L must be 1 and D 8. Trailing text such as 1x makes a width
// invalid. A name repeated in another case is a duplicate, reported at the second column.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldHeaderErrorTest,
    ::testing::Values(
        BadHeader{{""}, "line 1: no fields are declared"},
        BadHeader{{"NAME"}, "line 1, column 1 \"NAME\": expected NAME:TYPE:WIDTH[:DECIMALS]"},
        BadHeader{{"A:C:1", "B:C:2:0:9"},
                  "line 1, column 2 \"B:C:2:0:9\": expected NAME:TYPE:WIDTH[:DECIMALS]"},
        BadHeader{{"1ST:C:5"}, "line 1, column 1 \"1ST:C:5\": not a valid field name"},
        BadHeader{{"ELEVENCHARS:C:5"},
                  "line 1, column 1 \"ELEVENCHARS:C:5\": not a valid field name"},
        BadHeader{{"A B:C:5"}, "line 1, column 1 \"A B:C:5\": not a valid field name"},
        BadHeader{{"NAME:X:5"},
                  "line 1, column 1 \"NAME:X:5\": the type is one letter: C, N, L or D"},
        BadHeader{{"NAME:CC:5"},
                  "line 1, column 1 \"NAME:CC:5\": the type is one letter: C, N, L or D"},
        BadHeader{{"NAME:C"}, "line 1, column 1 \"NAME:C\": the width is missing"},
        BadHeader{{"NAME:C:0"}, "line 1, column 1 \"NAME:C:0\": the width must be 1 to 254"},
        BadHeader{{"NAME:C:255"}, "line 1, column 1 \"NAME:C:255\": the width must be 1 to 254"},
        BadHeader{{"NAME:C:1x"}, "line 1, column 1 \"NAME:C:1x\": the width must be 1 to 254"},
        BadHeader{{"NAME:C:10:2"},
                  "line 1, column 1 \"NAME:C:10:2\": only numeric fields have decimals"},
        BadHeader{{"N:N:21"}, "line 1, column 1 \"N:N:21\": the width must be 1 to 20"},
        BadHeader{{"N:N:4:3"}, "line 1, column 1 \"N:N:4:3\": the decimals must be 0 to 2"},
        BadHeader{{"N:N:4:-1"}, "line 1, column 1 \"N:N:4:-1\": the decimals must be 0 to 2"},
        BadHeader{{"OK:L:2"}, "line 1, column 1 \"OK:L:2\": the width of this type is 1"},
        BadHeader{{"DAY:D:6"}, "line 1, column 1 \"DAY:D:6\": the width of this type is 8"},
        BadHeader{{"STATE:C:4", "state:C:2"},
                  "line 1, column 2 \"state:C:2\": the field STATE is declared twice"}));

TEST(FieldHeaderTest, RefusesMoreFieldsThanATableHolds) {
    std::vector<std::string> columns;
    // Names F0 to F255 are each valid and unique, so only the count can cause the refusal.
    for (int i = 0; i < 256; ++i) columns.push_back("F" + std::to_string(i) + ":C:1");
    EXPECT_THROW(parseFieldHeader(columns), xbase::Error);
    columns.pop_back();
    // 256 columns are refused and 255 accepted, so 255 is the most fields a header may declare.
    EXPECT_EQ(parseFieldHeader(columns).size(), 255u);
}

}  // namespace
