// The code pages a table's language byte names: what each byte reads as,
// the letter case inside the page, and the bytes no page we know has.

#include "xbase/codepage.h"

#include <string>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"

using namespace xbase;

namespace {

struct PageCase {
    CodePage::Id id;
    std::uint8_t mark;   // FoxPro's language byte
    std::string lower;   // letters of the page...
    std::string upper;   // ...and their capitals
    std::string byteOf;  // the first letter's byte in the page
};

class CodePages : public testing::TestWithParam<PageCase> {};

TEST_P(CodePages, ByteReadsAndUpperCaseStayInThePage) {
    const PageCase& c = GetParam();
    const CodePage& cp = CodePage::fromLanguageDriver(c.mark);
    ASSERT_EQ(cp.id(), c.id);
    EXPECT_EQ(cp.languageDriver(), c.mark);
    std::string lower, upper;
    ASSERT_TRUE(cp.fromUtf8(c.lower, lower));
    ASSERT_TRUE(cp.fromUtf8(c.upper, upper));
    EXPECT_EQ(lower.substr(0, 1), c.byteOf);
    EXPECT_EQ(cp.toUtf8(lower), c.lower);
    std::string mapped = lower;
    for (char& b : mapped) b = static_cast<char>(cp.upper(static_cast<unsigned char>(b)));
    EXPECT_EQ(cp.toUtf8(mapped), c.upper);
    for (char& b : mapped) b = static_cast<char>(cp.lower(static_cast<unsigned char>(b)));
    EXPECT_EQ(cp.toUtf8(mapped), c.lower);
}

// Bytes from the code pages' published charts.
INSTANTIATE_TEST_SUITE_P(
    Pages, CodePages,
    testing::Values(PageCase{CodePage::Id::Cp437, 0x01, "çäé", "ÇÄÉ", "\x87"},
                    PageCase{CodePage::Id::Cp850, 0x02, "øåñ", "ØÅÑ", "\x9B"},
                    PageCase{CodePage::Id::Windows1252, 0x03, "éœÿ", "ÉŒŸ", "\xE9"},
                    PageCase{CodePage::Id::Cp852, 0x64, "łóźřő", "ŁÓŹŘŐ", "\x88"},
                    PageCase{CodePage::Id::Cp866, 0x65, "жёў", "ЖЁЎ", "\xA6"},
                    PageCase{CodePage::Id::Cp865, 0x66, "øæå", "ØÆÅ", "\x9B"},
                    PageCase{CodePage::Id::Windows1250, 0xC8, "łšőž", "ŁŠŐŽ", "\xB3"},
                    PageCase{CodePage::Id::Windows1251, 0xC9, "жёґђ", "ЖЁҐЂ", "\xE6"},
                    PageCase{CodePage::Id::Windows1254, 0xCA, "ğşç", "ĞŞÇ", "\xF0"},
                    PageCase{CodePage::Id::Windows1253, 0xCB, "λάώϊ", "ΛΆΏΪ", "\xEB"}));

TEST(LanguageBytes, OtherDriversOfTheSamePagesAndUnknownBytes) {
    struct Mark {
        std::uint8_t mark;
        bool known;
        CodePage::Id readAs;
    };
    const Mark marks[] = {
        {0x00, true, CodePage::Id::Windows1252},   // none given
        {0x26, true, CodePage::Id::Cp866},         // dBASE's Russian driver
        {0x1F, true, CodePage::Id::Cp852},         // dBASE's Czech driver
        {0x57, true, CodePage::Id::Windows1252},   // dBASE's ANSI driver
        {0x7D, false, CodePage::Id::Windows1252},  // Hebrew Windows
        {0xF0, false, CodePage::Id::Windows1252}, {0xFF, false, CodePage::Id::Windows1252},
    };
    for (const Mark& m : marks) {
        EXPECT_EQ(CodePage::knowsLanguageDriver(m.mark), m.known) << int(m.mark);
        EXPECT_EQ(CodePage::fromLanguageDriver(m.mark).id(), m.readAs) << int(m.mark);
    }
}

// Through the engine: each page's letters are stored as its bytes and read
// back, after the table is closed and opened again.
TEST_P(CodePages, TableRoundTrip) {
    const PageCase& c = GetParam();
    TempDir dir;
    {
        Table t = Table::create(dir / "t.dbf", {{"NAME", FieldType::Character, 12, 0}}, {c.id});
        t.append();
        t.setString(0, c.lower + " " + c.upper);
    }
    const std::string bytes = readFileBytes(dir / "t.dbf");
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(29)), c.mark);
    EXPECT_NE(bytes.find(c.byteOf), std::string::npos);
    Table t = Table::open(dir / "t.dbf", OpenMode::ReadOnly);
    EXPECT_EQ(t.codePage().id(), c.id);
    t.go(1);
    EXPECT_EQ(t.getString(0), c.lower + " " + c.upper);
    EXPECT_TRUE(t.evaluate("UPPER(NAME) = \"" + c.upper + " " + c.upper + "\""));
}

}  // namespace
