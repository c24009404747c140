// Each formatting the writer puts into RTF, written and read back: the
// words it writes and the format the reader gives again, on the run or
// paragraph that had it and not on the plain one after it.
#include <QFont>
#include <QTextCursor>
#include <functional>
#include <vector>

#include "rtf_test_support.h"

namespace vm::test {
namespace {

// One character format. set puts it on a run, written lists the words the RTF must contain, and
// holds says whether a format read back has it. holds is also expected to be false on the plain
// run, so it must fail on a default format.
struct CharacterCase {
    const char* name;
    std::function<void(QTextCharFormat&)> set;
    std::vector<std::string_view> written;
    std::function<bool(const QTextCharFormat&)> holds;
};

// Size is written in half points, so 15.5 points becomes \fs31. The colour table starts with an
// empty entry, which makes the first colour given number 1, as used by \cf1 and \highlight1. The
// added font is \f1 in the font table, and the run names it before its \fs.
const std::vector<CharacterCase> kCharacterCases = {
    {"bold",
     [](auto& f) { f.setFontWeight(QFont::Bold); },
     {"\\b marked"},
     [](const auto& f) { return f.fontWeight() == QFont::Bold; }},
    {"italic",
     [](auto& f) { f.setFontItalic(true); },
     {"\\i marked"},
     [](const auto& f) { return f.fontItalic(); }},
    {"underline",
     [](auto& f) { f.setFontUnderline(true); },
     {"\\ul marked"},
     [](const auto& f) { return f.fontUnderline(); }},
    {"strike-out",
     [](auto& f) { f.setFontStrikeOut(true); },
     {"\\strike marked"},
     [](const auto& f) { return f.fontStrikeOut(); }},
    {"superscript",
     [](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
     {"\\super marked"},
     [](const auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
    {"subscript",
     [](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); },
     {"\\sub marked"},
     [](const auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
    {"size",
     [](auto& f) { f.setFontPointSize(15.5); },
     {"\\fs31 marked"},
     [](const auto& f) { return f.fontPointSize() == 15.5; }},
    {"font",
     [](auto& f) { f.setFontFamilies(QStringList{"Courier New"}); },
     {"{\\f1\\fnil\\fcharset0 Courier New;}", "\\f1\\fs"},
     [](const auto& f) { return f.font().families().value(0) == "Courier New"; }},
    {"colour",
     [](auto& f) { f.setForeground(QColor(200, 0, 10)); },
     {"{\\colortbl;\\red200\\green0\\blue10;}", "\\cf1 marked"},
     [](const auto& f) { return f.foreground().color() == QColor(200, 0, 10); }},
    {"highlight",
     [](auto& f) { f.setBackground(QColor(255, 255, 0)); },
     {"\\red255\\green255\\blue0;", "\\highlight1 marked"},
     [](const auto& f) {
         // A brush without a style draws nothing, so a background only counts when it has a style
         // and is yellow.
         return f.background().style() != Qt::NoBrush && f.background().color() == Qt::yellow;
     }},
};

TEST(RtfFormats, CharacterFormatsAreWrittenAndReadBack) {
    for (const CharacterCase& c : kCharacterCases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat format;
        c.set(format);
        // The marked run comes first, then a plain run in a default format, so a format that
        // spills past its run fails the second check.
        cursor.insertText("marked", format);
        cursor.insertText(" plain", QTextCharFormat());
        // No page is given; only the words for the run are checked.
        const std::string rtf = writeRtf(document, {});
        for (std::string_view word : c.written) EXPECT_TRUE(contains(rtf, word));

        QTextDocument back;
        readRtf(rtf, back);
        EXPECT_TRUE(c.holds(formatOf(back, "marked")));
        EXPECT_FALSE(c.holds(formatOf(back, "plain")));
    }
}

// A length of the document's in twips, as the reader makes it.
double units(int twips) {
    return documentUnitsFromTwips(twips);
}

// One paragraph format. written is a single piece of RTF that must appear in the output.
struct ParagraphCase {
    const char* name;
    std::function<void(QTextBlockFormat&)> set;
    std::string_view written;
    std::function<bool(const QTextBlockFormat&)> holds;
};

// The stops are out of position order. The list read back is compared as it stands, so this shows
// the order is kept and not sorted.
QList<QTextOption::Tab> fourTabs() {
    return {QTextOption::Tab(units(720), QTextOption::LeftTab),
            QTextOption::Tab(units(4320), QTextOption::RightTab),
            QTextOption::Tab(units(2880), QTextOption::CenterTab),
            QTextOption::Tab(units(1440), QTextOption::DelimiterTab, QChar('.'))};
}

// The expected pieces show where paragraph words go: after \pard\plain and right before the run's
// \f. Line spacing is in twips, with 240 being a single line, so 150 percent is \sl360 with
// \slmult1. An exact height is a negative \sl with \slmult0, and a least height is a positive one.
// For tab stops, the kind word comes before its \tx, a left tab has no kind word, and the
// delimiter tab is written \tqdec.
const std::vector<ParagraphCase> kParagraphCases = {
    {"centred", [](auto& f) { f.setAlignment(Qt::AlignHCenter); }, "\\pard\\plain\\qc\\f",
     [](const auto& f) { return f.alignment() == Qt::AlignHCenter; }},
    {"right", [](auto& f) { f.setAlignment(Qt::AlignRight); }, "\\pard\\plain\\qr\\f",
     [](const auto& f) { return f.alignment() == Qt::AlignRight; }},
    {"justified", [](auto& f) { f.setAlignment(Qt::AlignJustify); }, "\\pard\\plain\\qj\\f",
     [](const auto& f) { return f.alignment() == Qt::AlignJustify; }},
    {"left indent", [](auto& f) { f.setLeftMargin(units(720)); }, "\\plain\\li720\\f",
     [](const auto& f) { return f.leftMargin() == units(720); }},
    {"right indent", [](auto& f) { f.setRightMargin(units(360)); }, "\\plain\\ri360\\f",
     [](const auto& f) { return f.rightMargin() == units(360); }},
    {"hanging first line", [](auto& f) { f.setTextIndent(units(-360)); }, "\\plain\\fi-360\\f",
     [](const auto& f) { return f.textIndent() == units(-360); }},
    {"space before", [](auto& f) { f.setTopMargin(units(120)); }, "\\plain\\sb120\\f",
     [](const auto& f) { return f.topMargin() == units(120); }},
    {"space after", [](auto& f) { f.setBottomMargin(units(240)); }, "\\plain\\sa240\\f",
     [](const auto& f) { return f.bottomMargin() == units(240); }},
    {"one and a half lines",
     [](auto& f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); },
     "\\plain\\sl360\\slmult1\\f",
     [](const auto& f) {
         return f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() == 150;
     }},
    {"exact line height",
     [](auto& f) { f.setLineHeight(units(280), QTextBlockFormat::FixedHeight); },
     "\\plain\\sl-280\\slmult0\\f",
     [](const auto& f) {
         return f.lineHeightType() == QTextBlockFormat::FixedHeight && f.lineHeight() == units(280);
     }},
    {"least line height",
     [](auto& f) { f.setLineHeight(units(280), QTextBlockFormat::MinimumHeight); },
     "\\plain\\sl280\\slmult0\\f",
     [](const auto& f) {
         return f.lineHeightType() == QTextBlockFormat::MinimumHeight &&
                f.lineHeight() == units(280);
     }},
    {"tab stops", [](auto& f) { f.setTabPositions(fourTabs()); },
     "\\plain\\tx720\\tqr\\tx4320\\tqc\\tx2880\\tqdec\\tx1440\\f",
     [](const auto& f) { return f.tabPositions() == fourTabs(); }},
    {"page break before",
     [](auto& f) { f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore); },
     "\\plain\\pagebb\\f",
     [](const auto& f) {
         return f.pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore);
     }},
};

// Same pattern for paragraph formats: the marked paragraph, then a plain one in a default block
// format.
TEST(RtfFormats, ParagraphFormatsAreWrittenAndReadBack) {
    for (const ParagraphCase& c : kParagraphCases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextBlockFormat format;
        c.set(format);
        // The format is set on the first block before its text, so the whole paragraph has it.
        cursor.setBlockFormat(format);
        cursor.insertText("marked");
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText("plain");
        const std::string rtf = writeRtf(document, {});
        EXPECT_TRUE(contains(rtf, c.written));

        QTextDocument back;
        readRtf(rtf, back);
        EXPECT_TRUE(c.holds(blockWith(back, "marked").blockFormat()));
        EXPECT_FALSE(c.holds(blockWith(back, "plain").blockFormat()));
    }
}

// A break after the first paragraph comes back as a break before the second, which is where the
// reader tests also expect the reader to put breaks.
TEST(RtfFormats, PageBreakAfterAParagraphComesBeforeTheNext) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat breakAfter;
    breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    cursor.setBlockFormat(breakAfter);
    cursor.insertText("first");
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText("second");
    QTextDocument back;
    readRtf(writeRtf(document, {}), back);
    EXPECT_TRUE(blockWith(back, "second")
                    .blockFormat()
                    .pageBreakPolicy()
                    .testFlag(QTextFormat::PageBreak_AlwaysBefore));
}

// One piece of text. written is how it must appear in the RTF, and the text read back must equal
// text.
struct TextCase {
    const char* name;
    QString text;
    std::string_view written;
};

const std::vector<TextCase> kTextCases = {
    {"tab", "a\tb", "a\\tab b"},
    {"line break", QString("one") + QChar(0x2028) + "two", "one\\line two"},
    {"Windows-1252 letter", "caf\u00e9", "caf\\'e9"},
    {"euro sign", "\u20ac5", "\\'805"},
    {"no-break space", "a\u00a0b", "a\\'a0b"},
    {"Cyrillic", "\u0416\u0443\u043a", "\\u1046?\\u1091?\\u1082?"},
    {"above 32767", "\uff21", "\\u-223?"},
    {"beyond the 16-bit range", QString::fromUcs4(U"\U0001F600"), "\\u-10179?\\u-8704?"},
    {"braces and backslash", "{a}\\b", "\\{a\\}\\\\b"},
    {"digits after a word", "\t42", "\\tab 42"},
};

TEST(RtfFormats, CharactersAreWrittenAndReadBack) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        QTextCursor(&document).insertText(c.text);
        const std::string rtf = writeRtf(document, {});
        // The exact escaped form must appear, and the text read back must be unchanged.
        EXPECT_TRUE(contains(rtf, c.written));
        EXPECT_EQ(readParagraphs(rtf), c.text);
    }
}

TEST(RtfFormats, PageIsWrittenInTwipsAndReadBack) {
    // The RTF words below fix the field order: paper width, paper height, then left, right, top
    // and bottom margins.
    const LetterPage a4{11906, 16838, 1417, 1134, 1134, 851};
    QTextDocument document;
    const std::string rtf = writeRtf(document, a4);
    EXPECT_TRUE(
        contains(rtf, "\\paperw11906\\paperh16838\\margl1417\\margr1134\\margt1134\\margb851"));
    // The header names code page 1252 and font 0 as the default.
    EXPECT_TRUE(contains(rtf, "{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QTextDocument back;
    const RtfReadResult result = readRtf(rtf, back);
    EXPECT_TRUE(result.wasRtf);
    // The page read back is the one written.
    EXPECT_EQ(result.page, a4);
}

}  // namespace
}  // namespace vm::test
