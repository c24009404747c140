// A table whose field descriptors promise widths its types cannot have is
// refused when it opens, and no write trusts a field's width.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/field_value.h"
#include "xbase/table.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

struct Descriptor {
    std::string name;
    char type;
    int width;     // the width byte
    int decimals;  // the decimals byte
};

void putLe(std::string& s, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A table with no records and these descriptors, written byte by byte. The
// record length is the widths added up unless one is given.
std::string tableBytes(std::uint8_t version, const std::vector<Descriptor>& fields,
                       int recordLength = 0) {
    const std::size_t headerLength = 32 * (fields.size() + 1) + 1;
    std::string s(headerLength, '\0');
    s[0] = static_cast<char>(version);
    putLe(s, 8, static_cast<std::uint32_t>(headerLength), 2);
    int length = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Descriptor& f = fields[i];
        const std::size_t at = 32 * (i + 1);
        std::memcpy(s.data() + at, f.name.data(), f.name.size());
        s[at + 11] = f.type;
        s[at + 16] = static_cast<char>(f.width);
        s[at + 17] = static_cast<char>(f.decimals);
        length += f.width + (f.type == 'C' ? 256 * f.decimals : 0);
    }
    putLe(s, 10, static_cast<std::uint32_t>(recordLength ? recordLength : length), 2);
    s[headerLength - 1] = 0x0D;
    return s + '\x1A';
}

// Empty memo files of both kinds, for the tables whose fields need one.
void writeEmptyMemoFiles(const TempDir& dir) {
    std::string fpt(512, '\0');
    fpt[3] = 8;     // next free block
    fpt[7] = 0x40;  // 64-byte blocks
    writeFileBytes(dir / "t.fpt", fpt);
    std::string dbt(512, '\0');
    dbt[0] = 1;
    dbt[21] = 2;  // 512-byte blocks
    writeFileBytes(dir / "t.dbt", dbt);
}

struct RuleCase {
    const char* label;
    std::uint8_t version;
    Descriptor field;
    const char* refusal;  // what the error says, or null when the table opens
};

class FieldRules : public testing::TestWithParam<RuleCase> {};

TEST_P(FieldRules, HeaderIsCheckedOnOpen) {
    const RuleCase& c = GetParam();
    TempDir dir;
    writeEmptyMemoFiles(dir);
    writeFileBytes(dir / "t.dbf",
                   tableBytes(c.version, {{"NAME", 'C', 4, 0}, c.field, {"CODE", 'C', 2, 0}}));
    if (!c.refusal) {
        Table t = Table::open(dir / "t.dbf", OpenMode::ReadOnly);
        EXPECT_EQ(t.layout()[1].name, c.field.name);
        return;
    }
    try {
        Table::open(dir / "t.dbf", OpenMode::ReadOnly);
        ADD_FAILURE() << "the table opened";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.kind(), Error::Kind::Format);
        EXPECT_NE(message.find("field " + c.field.name + ": " + c.refusal), std::string::npos)
            << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

constexpr std::uint8_t kDbase3 = 0x83, kFoxPro = 0xF5, kVisualFoxPro = 0x30, kPlain = 0x03;

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldRules,
    testing::Values(
        RuleCase{"DateOfFour", kPlain, {"BORN", 'D', 4, 0}, "a date field is 8 bytes wide, not 4"},
        RuleCase{"DateOfOne", kPlain, {"BORN", 'D', 1, 1}, "a date field is 8 bytes wide, not 1"},
        RuleCase{"DateOfNine", kPlain, {"BORN", 'D', 9, 0}, "a date field is 8 bytes wide"},
        RuleCase{"DateOfEight", kPlain, {"BORN", 'D', 8, 0}, nullptr},
        RuleCase{
            "LogicalOfTwo", kPlain, {"OK", 'L', 2, 0}, "a logical field is 1 byte wide, not 2"},
        RuleCase{"IntegerOfTwo", kVisualFoxPro, {"ID", 'I', 2, 0}, "an integer field is 4 bytes"},
        RuleCase{"DateTimeOfFour", kVisualFoxPro, {"SEEN", 'T', 4, 0}, "a date-time field is 8"},
        RuleCase{"CurrencyOfFour", kVisualFoxPro, {"PRICE", 'Y', 4, 0}, "a currency field is 8"},
        RuleCase{"DoubleOfFour", kVisualFoxPro, {"RATIO", 'B', 4, 0}, "a double field is 8"},
        RuleCase{"DoubleWithDecimals", kVisualFoxPro, {"RATIO", 'B', 8, 2}, nullptr},
        RuleCase{"DbaseMemoOfFour", kDbase3, {"NOTES", 'M', 4, 0}, "a memo field is 10 bytes"},
        RuleCase{"FoxProMemoOfFour", kFoxPro, {"NOTES", 'M', 4, 0}, "a memo field is 10 bytes"},
        RuleCase{"FoxProMemoOfTen", kFoxPro, {"NOTES", 'M', 10, 0}, nullptr},
        RuleCase{"VisualFoxProMemoOfTen",
                 kVisualFoxPro,
                 {"NOTES", 'M', 10, 0},
                 "a memo field is 4 bytes wide, not 10"},
        RuleCase{"VisualFoxProMemoOfFour", kVisualFoxPro, {"NOTES", 'M', 4, 0}, nullptr},
        RuleCase{"GeneralOfTwo", kVisualFoxPro, {"OLE", 'G', 2, 0}, "a general field is 4"},
        RuleCase{"PictureOfTwo", kFoxPro, {"PIC", 'P', 2, 0}, "a picture field is 10"},
        RuleCase{"NumericOfTwentyOne",
                 kPlain,
                 {"AMOUNT", 'N', 21, 0},
                 "a numeric field is at most 20 wide, not 21"},
        RuleCase{"NumericOfTwenty", kPlain, {"AMOUNT", 'N', 20, 18}, nullptr},
        RuleCase{"FloatOf255",
                 kPlain,
                 {"RATE", 'F', 255, 2},
                 "a float field is at most 20 wide, not 255"},
        RuleCase{"DecimalsAsWide", kPlain, {"AMOUNT", 'N', 5, 5}, "5 decimals do not fit"},
        RuleCase{"DecimalsWider", kPlain, {"AMOUNT", 'N', 3, 9}, "9 decimals do not fit"},
        RuleCase{"VisualFoxProCharacterOf255",
                 kVisualFoxPro,
                 {"TEXT", 'C', 255, 0},
                 "a character field is at most 254 wide"},
        RuleCase{"WideCharacterThroughDecimals", kPlain, {"TEXT", 'C', 44, 1}, nullptr}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.label; });

TEST(FieldPlacement, FieldsMustLieInsideTheRecord) {
    TempDir dir;
    // The record length stops one byte into the last field.
    writeFileBytes(dir / "t.dbf",
                   tableBytes(kPlain, {{"NAME", 'C', 4, 0}, {"BORN", 'D', 8, 0}}, 1 + 4 + 1));
    EXPECT_THROW(Table::open(dir / "t.dbf", OpenMode::ReadOnly), Error);
}

// The setters write a fixed number of bytes only where the field has them:
// each case gets a record exactly as long as its field, so a write past it
// would also be caught by the address sanitizer.
struct WriteCase {
    const char* label;
    FieldType type;
    int width;
    void (*write)(const Field&, char*);
};

class FieldWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(FieldWrites, RefusedWhenTheWidthIsWrong) {
    const WriteCase& c = GetParam();
    const Field field{"F", c.type, c.width, 0, 1, 0};
    std::vector<char> record(1 + std::max(c.width, 0), '#');
    const std::vector<char> before = record;
    EXPECT_THROW(c.write(field, record.data()), Error);
    EXPECT_EQ(record, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldWrites,
    testing::Values(
        WriteCase{"DateIntoFour", FieldType::Date, 4,
                  [](const Field& f, char* r) { field_value::setDate(f, r, "20240229"); }},
        WriteCase{"DateIntoNine", FieldType::Date, 9,
                  [](const Field& f, char* r) { field_value::setDate(f, r, "20240229"); }},
        WriteCase{"DateTextIntoOne", FieldType::Date, 1,
                  [](const Field& f, char* r) {
                      field_value::setText(f, r, "20240229",
                                           CodePage::get(CodePage::Id::Windows1252));
                  }},
        WriteCase{"LogicalIntoNone", FieldType::Logical, 0,
                  [](const Field& f, char* r) { field_value::setLogical(f, r, true); }}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.label; });

}  // namespace
