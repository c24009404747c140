// The Letter Designer's pieces that need no window: find and replace,
// paragraph settings, lengths in the dialogs' units, the menu captions and
// the edits at the caret.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>

#include "letters/designer/length_units.h"
#include "letters/designer/letter_default_font.h"
#include "letters/designer/letter_text_edits.h"
#include "letters/designer/paragraph_settings.h"
#include "letters/designer/text_search.h"
#include "letters/rtf_test_support.h"

namespace vm {
namespace {

using test::formatOf;
using test::paragraphs;

QTextCharFormat bold() {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

// "one Two one" with "Two" bold, then a second paragraph "tWo twofold".
void fill(QTextDocument& document) {
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("one "));
    cursor.insertText(QStringLiteral("Two"), bold());
    cursor.insertText(QStringLiteral(" one"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("tWo twofold"));
}

TEST(TextSearch, FindsFromTheCaretOnAndWrapsAroundOnce) {
    QTextDocument document;
    fill(document);
    struct Case {
        SearchOptions options;
        int from;
        int expectedStart;  // -1: none
    } cases[] = {
        {{"two"}, 0, 4},
        {{"two"}, 5, 12},
        {{"two"}, 13, 16},              // "twofold" is a match without whole words
        {{"two", false, true}, 13, 4},  // past the end, from the start again
        {{"two", true}, 0, 16},
        {{"Two", true, true}, 5, 4},
        {{"three"}, 0, -1},
        {{""}, 0, -1},
    };
    for (const Case& c : cases) {
        QTextCursor from(&document);
        from.setPosition(c.from);
        const QTextCursor found = TextSearch(document, c.options).findNext(from);
        SCOPED_TRACE(c.options.text.toStdString() + " from " + std::to_string(c.from));
        if (c.expectedStart < 0) {
            EXPECT_TRUE(found.isNull());
        } else {
            ASSERT_FALSE(found.isNull());
            EXPECT_EQ(c.expectedStart, found.selectionStart());
            EXPECT_EQ(c.options.text.size(), found.selectedText().size());
        }
    }
}

TEST(TextSearch, ReplaceTakesOnlyASelectedOccurrenceAndKeepsItsFormat) {
    QTextDocument document;
    fill(document);
    const TextSearch search(document, {"two"});
    QTextCursor selection(&document);
    selection.setPosition(0);
    selection.setPosition(3, QTextCursor::KeepAnchor);  // "one"
    EXPECT_FALSE(search.replace(selection, QStringLiteral("2")));
    EXPECT_EQ(QStringLiteral("one Two one\ntWo twofold"), paragraphs(document));

    selection = search.findNext(selection);
    EXPECT_TRUE(search.replace(selection, QStringLiteral("Three")));
    EXPECT_EQ(QStringLiteral("one Three one\ntWo twofold"), paragraphs(document));
    EXPECT_EQ(QFont::Bold, formatOf(document, QStringLiteral("Three")).fontWeight());
    EXPECT_EQ(9, selection.position());
}

TEST(TextSearch, ReplaceAllNeverSearchesWhatItPutIn) {
    QTextDocument document;
    fill(document);
    EXPECT_EQ(3, TextSearch(document, {"two"}).replaceAll(QStringLiteral("two two")));
    EXPECT_EQ(QStringLiteral("one two two one\ntwo two two twofold"), paragraphs(document));
    EXPECT_EQ(QFont::Bold, formatOf(document, QStringLiteral("two two")).fontWeight());
    // One step to undo.
    document.undo();
    EXPECT_EQ(QStringLiteral("one Two one\ntWo twofold"), paragraphs(document));

    EXPECT_EQ(2, TextSearch(document, {"one", true, true}).replaceAll({}));
    EXPECT_EQ(QStringLiteral(" Two \ntWo twofold"), paragraphs(document));
}

TEST(ParagraphSettings, OnlyWhatTheUserChangedReachesEveryParagraphOfTheSelection) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat first;
    first.setLeftMargin(documentUnitsFromTwips(720));
    first.setTextIndent(documentUnitsFromTwips(360));
    cursor.setBlockFormat(first);
    cursor.insertText(QStringLiteral("first"));
    QTextBlockFormat second;
    second.setLeftMargin(documentUnitsFromTwips(1440));
    second.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.insertBlock(second);
    cursor.insertText(QStringLiteral("second"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("third, not selected"));

    const ParagraphSettings before = ParagraphSettings::of(document.begin().blockFormat());
    EXPECT_EQ(720, before.leftIndent);
    EXPECT_EQ(360, before.firstIndent);
    EXPECT_FALSE(before.firstSameAsLeft);

    ParagraphSettings after = before;
    after.rightIndent = 1440;
    after.firstSameAsLeft = true;
    after.spaceAfter = 240;  // 12 pt
    QTextCursor selection(&document);
    selection.setPosition(2);
    selection.setPosition(document.begin().next().position() + 2, QTextCursor::KeepAnchor);
    applyParagraphSettings(selection, before, after);

    const QTextBlock one = document.begin();
    const QTextBlock two = one.next();
    for (const QTextBlock& block : {one, two}) {
        const ParagraphSettings now = ParagraphSettings::of(block.blockFormat());
        EXPECT_EQ(1440, now.rightIndent);
        EXPECT_EQ(240, now.spaceAfter);
        EXPECT_TRUE(now.firstSameAsLeft);
    }
    // Left indents and the proportional line height were not touched.
    EXPECT_EQ(720, ParagraphSettings::of(one.blockFormat()).leftIndent);
    EXPECT_EQ(1440, ParagraphSettings::of(two.blockFormat()).leftIndent);
    EXPECT_EQ(QTextBlockFormat::ProportionalHeight, two.blockFormat().lineHeightType());
    EXPECT_EQ(0, ParagraphSettings::of(two.next().blockFormat()).rightIndent);

    // A line height typed, then taken away again.
    ParagraphSettings tall = ParagraphSettings::of(two.blockFormat());
    ParagraphSettings tallAfter = tall;
    tallAfter.lineHeight = 360;
    applyParagraphSettings(selection, tall, tallAfter);
    EXPECT_EQ(360, ParagraphSettings::of(two.blockFormat()).lineHeight);
    applyParagraphSettings(selection, tallAfter, tall);
    EXPECT_EQ(0, ParagraphSettings::of(two.blockFormat()).lineHeight);
    EXPECT_FALSE(two.blockFormat().hasProperty(QTextFormat::LineHeight));
}

TEST(LengthUnits, ConvertBothWays) {
    struct Case {
        int twips;
        LengthUnit unit;
        double length;
    } cases[] = {
        {1440, LengthUnit::Inch, 1.0},         {11906, LengthUnit::Centimetre, 21.0},
        {16838, LengthUnit::Centimetre, 29.7}, {240, LengthUnit::Point, 12.0},
        {12240, LengthUnit::Twips, 12240.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.length, lengthFromTwips(c.twips, c.unit), 0.005) << c.twips;
        EXPECT_EQ(c.twips, twipsFromLength(c.length, c.unit)) << c.twips;
    }
    EXPECT_EQ(0, twipsFromLength(std::numeric_limits<double>::quiet_NaN(), LengthUnit::Inch));
}

TEST(LetterDesignCaptions, DefaultFontAndWordWrap) {
    EXPECT_EQ(QStringLiteral("&Default Font: Arial, 10 pt "),
              defaultFontMenuCaption(FontPreference{}));
    EXPECT_EQ(QStringLiteral("&Default Font: Times New Roman, 12 pt , bold"),
              defaultFontMenuCaption({"Times New Roman", 12, true, false}));
    EXPECT_EQ(QStringLiteral("&Default Font: Courier New, 9 pt , bold, italic"),
              defaultFontMenuCaption({"Courier New", 9, true, true}));
    EXPECT_EQ(QStringLiteral("&Default Font: Arial, 10 pt , italic"),
              defaultFontMenuCaption({"Arial", 10, false, true}));
    EXPECT_EQ(QStringLiteral("&Word Wrap is OFF"), wordWrapCaption(false));
    EXPECT_EQ(QStringLiteral("&Word Wrap is ON"), wordWrapCaption(true));
}

TEST(LetterTextEdits, AMergeFieldTakesTheCaretsFormatAndReplacesTheSelection) {
    QTextDocument document;
    QTextCursor caret(&document);
    QTextCharFormat large = bold();
    large.setFontPointSize(14);
    caret.insertText(QStringLiteral("Dear "));
    caret.insertText(QStringLiteral("XX"), large);
    caret.insertText(QStringLiteral(","), QTextCharFormat());
    caret.setPosition(5);
    caret.setPosition(7, QTextCursor::KeepAnchor);
    insertMergeField(caret, QStringLiteral("City+State+Zip"));
    EXPECT_EQ(QStringLiteral("Dear [City+State+Zip],"), paragraphs(document));
    EXPECT_EQ(21, caret.position());
    const QTextCharFormat field = formatOf(document, QStringLiteral("[City+State+Zip]"));
    EXPECT_EQ(QFont::Bold, field.fontWeight());
    EXPECT_EQ(14, field.fontPointSize());
    EXPECT_NE(QFont::Bold, formatOf(document, QStringLiteral("Dear")).fontWeight());
}

TEST(LetterTextEdits, APageBreakStartsANewParagraphOnANewPageInTheCaretsFormat) {
    QTextDocument document;
    QTextCursor caret(&document);
    caret.insertText(QStringLiteral("Page one"), bold());
    caret.insertText(QStringLiteral("Page two"), QTextCharFormat());
    // The caret between them (bold before it), "Pa" selected after it.
    caret.setPosition(10);
    caret.setPosition(8, QTextCursor::KeepAnchor);
    insertPageBreak(caret);
    EXPECT_EQ(QStringLiteral("Page one\nPage two"), paragraphs(document));
    const QTextBlock second = document.begin().next();
    EXPECT_TRUE(second.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_FALSE(document.begin().blockFormat().pageBreakPolicy() &
                 QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(second.position(), caret.position());
    caret.insertText(QStringLiteral("typed "));
    EXPECT_EQ(QFont::Bold, formatOf(document, QStringLiteral("typed")).fontWeight());
    EXPECT_NE(QFont::Bold, formatOf(document, QStringLiteral("Page two")).fontWeight());
    // The break survives the letter's RTF.
    QTextDocument read;
    readRtf(writeRtf(document, LetterPage{}), read);
    EXPECT_TRUE(read.begin().next().blockFormat().pageBreakPolicy() &
                QTextFormat::PageBreak_AlwaysBefore);
}

}  // namespace
}  // namespace vm
