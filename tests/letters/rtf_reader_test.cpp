// Reading what word processors write: parts that are not the letter's text
// are passed over, characters are decoded by the document's and the fonts'
// code pages, and damaged input gives the text it holds.
#include <vector>

#include "rtf_test_support.h"

namespace vm::test {
namespace {

// Some RTF and the text its paragraphs must give; each case is reported by its name.
struct ReadCase {
    const char* name;
    std::string_view rtf;
    QString text;  // paragraphs joined by '\n'
};

void expectTexts(const std::vector<ReadCase>& cases) {
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readParagraphs(c.rtf), c.text);
    }
}

// A \* group is dropped whole, nested groups included, while an unknown group without \* keeps its
// text. An unknown word is dropped along with its number and the space after it. Fields and
// objects give their result. \bin5 skips the five bytes {}\x} and \bin3 skips }}}, braces
// included. \v hides text until \v0. \listtext is kept, so the bullet and tab of older lists stay
// in the text.
TEST(RtfReader, PassesOverWhatIsNotTheLettersText) {
    expectTexts({
        {"unknown \\* destination", R"({\rtf1 A{\*\mystery secret {\b text}}B})", "AB"},
        {"unknown group without \\*", R"({\rtf1 A{\mystery B}C})", "ABC"},
        {"unknown word", R"({\rtf1 A\mystery12 B})", "AB"},
        {"style sheet, information, generator",
         R"({\rtf1{\stylesheet{\s0\f0 Normal;}{\s1 Heading 1;}}{\info{\title T}{\author W})"
         R"({\creatim\yr2024}}{\*\generator Writer;}Body})",
         "Body"},
        {"headers, footers and footnotes",
         R"({\rtf1{\header Head}{\footerl Foot}Body{\footnote\chftn Note}\par})", "Body"},
        {"field instruction and result",
         R"({\rtf1 See {\field{\*\fldinst { HYPERLINK "http://x" }}{\fldrslt {\ul link}}} now})",
         "See link now"},
        {"object shows its result", R"({\rtf1 a{\object\objemb{\*\objdata 0102}{\result shown}}b})",
         "ashownb"},
        {"\\bin data", "{\\rtf1 A{\\*\\blob\\bin5 {}\\x}}B\\bin3 }}}C}", "ABC"},
        {"hidden text", R"({\rtf1 a{\v hidden}b\v c\v0 d})", "abd"},
        {"list text of older readers", R"({\rtf1{\listtext \bullet\tab}Item})", "\u2022\tItem"},
        {"font table, panose and alternative names",
         R"({\rtf1{\fonttbl{\f0\froman{\*\panose 02020603}Times{\*\falt Roman};}}\f0 Text})",
         "Text"},
        {"a word longer than RTF allows",
         "{\\rtf1 a\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop b}", "ab"},
    });
}

TEST(RtfReader, DecodesCharacters) {
    expectTexts({
        {"\\'hh in Windows-1252", R"({\rtf1\ansi caf\'e9 \'80})", "caf\u00e9 \u20ac"},
        {"\\u with its stand-in", R"({\rtf1 caf\u233?})", "caf\u00e9"},
        {"\\uc2 stand-ins of \\'hh", R"({\rtf1\uc2 x\u8364\'80\'80y})", "x\u20acy"},
        {"\\uc0", R"({\rtf1\uc0 \u8364 y})", "\u20acy"},
        {"\\uc ends with its group", R"({\rtf1{\uc2 \u8364 ab}\u8364 ab})", "\u20ac\u20acb"},
        {"negative \\u", R"({\rtf1\u-4064?})", "\uf020"},
        {"pair of halves", R"({\rtf1\u-10179?\u-8704?})", QString::fromUcs4(U"\U0001F600")},
        {"half alone", R"({\rtf1\u-10179?x})", "\ufffdx"},
        {"\\u out of range", R"({\rtf1 a\u70000?b})", "ab"},
        {"\\ansicpg1251", R"({\rtf1\ansi\ansicpg1251 \'c6\'f3\'ea})", "\u0416\u0443\u043a"},
        {"font charset over the document's",
         R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f1\'b9\f0\'b9})",
         "\u0105\u00b9"},
        {"font code page", R"({\rtf1{\fonttbl{\f0\cpg1253 Greek;}}\f0\'e1})", "\u03b1"},
        {"\\pc", R"({\rtf1\pc \'82})", "\u00e9"},
        {"escaped symbols", R"({\rtf1 \{a\}\\ \~\_\-})", "{a}\\ \u00a0\u2011\u00ad"},
        {"named characters", R"({\rtf1\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
         "\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
        {"control characters left out", "{\\rtf1 a\\'00\\'0a\\'0d\x01 b}", "a b"},
        {"line ends in the file are not text", "{\\rtf1 a\r\nb\nc}", "abc"},
        {"\\line and \\tab", R"({\rtf1 a\line b\tab c})", "a\u2028b\tc"},
    });
}

// A \par with nothing after it makes no empty paragraph, but each further \par does. A backslash
// before a line end ends a paragraph as \par does. \cell gives a tab and \row ends the paragraph.
// \page ends the paragraph, and a \par on either side of it adds no extra paragraph.
TEST(RtfReader, MakesParagraphs) {
    expectTexts({
        {"\\par ends a paragraph and makes no empty one", R"({\rtf1 a\par b\par})", "a\nb"},
        {"text after the last \\par", R"({\rtf1 a\par b})", "a\nb"},
        {"empty paragraphs", R"({\rtf1 a\par\par\par b\par})", "a\n\n\nb"},
        {"backslash at a line end", "{\\rtf1 a\\\nb}", "a\nb"},
        {"\\sect", R"({\rtf1 a\sect b})", "a\nb"},
        {"table cells and rows", R"({\rtf1\trowd a\cell b\cell\row c\par})", "a\tb\t\nc"},
        {"\\page", R"({\rtf1 one\page two\par})", "one\ntwo"},
        {"\\page between paragraphs", R"({\rtf1 one\par\page\par two\par})", "one\ntwo"},
    });
}

// Each of the three forms gives two paragraphs, with the break on the second as a break before.
TEST(RtfReader, PageBreakStartsTheNextParagraphOnANewPage) {
    for (std::string_view rtf :
         {R"({\rtf1 one\page two\par})", R"({\rtf1 one\par\page\par two\par})",
          R"({\rtf1 one\par\pard\pagebb two\par})"}) {
        SCOPED_TRACE(rtf);
        QTextDocument document;
        readRtf(rtf, document);
        ASSERT_EQ(document.blockCount(), 2);
        EXPECT_FALSE(document.firstBlock().blockFormat().pageBreakPolicy());
        EXPECT_TRUE(document.lastBlock().blockFormat().pageBreakPolicy().testFlag(
            QTextFormat::PageBreak_AlwaysBefore));
    }
}

// Alignment is taken when the paragraph ends. The \qr inside its group ends with the group, but
// the \qr after it still holds at \par. The \pard before the last \par resets alignment to left.
TEST(RtfReader, ParagraphFormatIsTheOneInForceAtItsEnd) {
    QTextDocument document;
    readRtf(R"({\rtf1\pard\qc centred\par\pard right{\qr}\qr\par plain?\pard\par})", document);
    EXPECT_EQ(blockWith(document, "centred").blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(blockWith(document, "right").blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(blockWith(document, "plain?").blockFormat().alignment(), Qt::AlignLeft);
}

// \fs is in half points, so \fs20 is 10 points. Bold ends with its group. \plain resets to font 0
// and 12 points, and font 0 is also the document's default font.
TEST(RtfReader, CharacterFormatsEndWithTheirGroupAndWithPlain) {
    QTextDocument document;
    readRtf(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}\f1\fs20{\b bold}after\plain reset})",
            document);
    EXPECT_EQ(formatOf(document, "bold").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(document, "after").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(document, "after").font().families().value(0), "Courier New");
    EXPECT_EQ(formatOf(document, "after").fontPointSize(), 10);
    EXPECT_EQ(formatOf(document, "reset").font().families().value(0), "Arial");
    EXPECT_EQ(formatOf(document, "reset").fontPointSize(), 12);
    EXPECT_EQ(document.defaultFont().families().value(0), "Arial");
}

// Without any size words, the page is 12240 by 15840 with margins of 1800 left and right and 1440
// top and bottom. Section words count only where the document is silent: \margl1000 wins over
// \marglsxn2000, while \pgwsxn and \margrsxn fill in the width and right margin. Out-of-range
// values are dropped one by one. Margins of 7000 and 7000 on a 12240 width leave no room for text,
// so the margins fall back.
TEST(RtfReader, PageComesFromTheDocumentElseItsSectionElseRtfDefaults) {
    struct PageCase {
        const char* name;
        std::string_view rtf;
        LetterPage page;
    };
    const PageCase cases[] = {
        {"none stated", R"({\rtf1 x})", LetterPage{12240, 15840, 1800, 1800, 1440, 1440}},
        {"document", R"({\rtf1\paperw11906\paperh16838\margl1134\margr1134\margt567\margb567 x})",
         LetterPage{11906, 16838, 1134, 1134, 567, 567}},
        {"section where the document is silent",
         R"({\rtf1\margl1000\sectd\pgwsxn11906\marglsxn2000\margrsxn900 x})",
         LetterPage{11906, 15840, 1000, 900, 1440, 1440}},
        {"out of range ignored", R"({\rtf1\paperw-5\paperh99999999\margl-1 x})",
         LetterPage{12240, 15840, 1800, 1800, 1440, 1440}},
        {"margins that leave no text fall back", R"({\rtf1\paperw12240\margl7000\margr7000 x})",
         LetterPage{12240, 15840, 1800, 1800, 1440, 1440}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        EXPECT_EQ(readRtf(c.rtf, document).page, c.page);
    }
}

// Input that does not start as RTF is read as single-byte lines, in which \xe9 reads as é. CRLF
// ends a line, and the last line end makes no empty paragraph.
TEST(RtfReader, PlainTextIsReadAsLinesAndEmptyInputAsAnEmptyLetter) {
    QTextDocument document;
    RtfReadResult result = readRtf("Dear \xe9mile,\r\n\r\nThanks.\r\n", document);
    EXPECT_FALSE(result.wasRtf);
    EXPECT_EQ(paragraphs(document), "Dear \u00e9mile,\n\nThanks.");
    EXPECT_EQ(result.page, LetterPage{});

    result = readRtf("", document);
    EXPECT_FALSE(result.wasRtf);
    EXPECT_TRUE(document.isEmpty());

    // A UTF-8 byte order mark and blanks before {\rtf1 still count as RTF.
    EXPECT_TRUE(readRtf("\xEF\xBB\xBF \r\n{\\rtf1 x}", document).wasRtf);
    EXPECT_EQ(paragraphs(document), "x");
}

TEST(RtfReader, DamagedInputGivesTheTextItHolds) {
    expectTexts({
        {"groups never closed", R"({\rtf1 a{\b b{\i c)", "abc"},
        {"closed too often: reading ends with the document", R"({\rtf1 a}}}b)", "a"},
        {"cut inside a word", R"({\rtf1 abc\pa)", "abc"},
        {"cut inside \\'hh", R"({\rtf1 a\'4)", "a4"},
        {"damaged \\'hh", R"({\rtf1 a\'zzb})", "azzb"},
        {"backslash at the end", "{\\rtf1 a\\", "a"},
        {"\\bin longer than the input", R"({\rtf1 a\bin999999999 xyz)", "a"},
        {"\\bin without a length", R"({\rtf1 a\bin b\bin-4 c})", "abc"},
        {"huge numbers", R"({\rtf1\fs99999999999999999999\uc99999999999 \u233 abc\f-2147483648 d})",
         "\u00e9d"},
        {"unknown font and colour", R"({\rtf1\f42\cf999\highlight7 a})", "a"},
        {"font table without ';'", R"({\rtf1{\fonttbl{\f0 Arial}{\f1 Times}}\f1 a})", "a"},
        {"NUL bytes", std::string_view("{\\rtf1 a\0b}", 11), "ab"},
        {"stray \\* and \\u at the end", R"({\rtf1 a\*\u)", "a"},
    });
}

// With 100000 nested groups, the text inside is kept and bold ends once they all close, so " b" is
// plain.
TEST(RtfReader, VeryDeepNestingKeepsTextAndEndsItsFormats) {
    const std::string rtf =
        "{\\rtf1 a" + std::string(100000, '{') + "\\b deep" + std::string(100000, '}') + " b}";
    QTextDocument document;
    readRtf(rtf, document);
    EXPECT_EQ(paragraphs(document), "adeep b");
    EXPECT_NE(formatOf(document, " b").fontWeight(), QFont::Bold);
}

// 5000 fonts and 5000 colours. Early entries are used for x (\f10 and \cf3), while y does not get
// font 4999. The text is still read whole.
TEST(RtfReader, ManyTableEntriesAreBounded) {
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 5000; ++i)
        rtf += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
    rtf += "}{\\colortbl;";
    for (int i = 0; i < 5000; ++i) rtf += "\\red1\\green2\\blue3;";
    rtf += "}\\f10\\cf3 x\\f4999\\cf4999 y}";
    QTextDocument document;
    readRtf(rtf, document);
    EXPECT_EQ(paragraphs(document), "xy");
    EXPECT_EQ(formatOf(document, "x").font().families().value(0), "F10");
    EXPECT_EQ(formatOf(document, "x").foreground().color(), QColor(1, 2, 3));
    EXPECT_NE(formatOf(document, "y").font().families().value(0), "F4999");
}

}  // namespace
}  // namespace vm::test
