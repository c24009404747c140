/*
 * Tests SpellSession, which walks a QTextDocument word by word, asks a SpellChecker about each
 * word and stops on the ones it rejects. After start(), current() gives the flagged word with its
 * position and suggestions, and skip(), replace() or add() move on to the next one until
 * isFinished() and current() is empty. The tests cover which tokens are flagged, how a replacement
 * keeps the word's character format and undoes in one step, how an added word is passed over
 * later, and how an edit made meanwhile is handled. A FakeSpellChecker supplies the known words
 * and suggestions.
 */
#include "letters/spell_session.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include "core/test_support.h"
#include "letters/fake_spell_checker.h"

namespace vm {
namespace {

using test::FakeSpellChecker;

// "don't" is listed, so an apostrophe inside a word keeps the word whole; listed words are not
// flagged.
const QStringList kKnown = {"Dear", "this", "is", "a",    "test",   "Hello", "world",
                            "of",   "the",  "on", "we",   "don't",  "Order", "items",
                            "and",  "end",  "to", "John", "letter", "more"};

// The misspelt words of `text`, skipping each in turn; every one must sit
// in the document where the session says.
QStringList misspelt(const QString& text, SpellChecker& checker) {
    QTextDocument document;
    document.setPlainText(text);
    SpellSession session(document, checker);
    QStringList words;
    for (session.start(); const auto found = session.current(); session.skip()) {
        EXPECT_EQ(document.toPlainText().mid(found->start, found->end - found->start), found->word);
        words << found->word;
    }
    EXPECT_TRUE(session.isFinished());
    return words;
}

TEST(SpellSession, FlagsUnknownWordsButNotMergeFieldsOrNumbers) {
    struct Case {
        const char* text;
        QStringList expected;
    };
    // A bracket pair hides a merge field, even one with spaces and commas, but "[First\nteh]"
    // split over two paragraphs and "]teh[" hide nothing; tokens with digits ("2nd", "B52", "3.5",
    // "12/31") are never flagged; surrounding double and single quotes are stripped; U+2028
    // separates words; accented letters belong to words; empty or punctuation-only text flags
    // nothing.
    const Case cases[] = {
        {"Dear [First], thsi is a tset.", {"thsi", "tset"}},
        {"[Name and Address]\n\nHelo [City+State+Zip] wrld", {"Helo", "wrld"}},
        {"[Full Name] [Today's Date] [Comment 1] [E-Mail] [Anything at all, Qwrty]", {}},
        {"Order 2nd of 1999 items, B52 and 3.5 on 12/31", {}},
        {"we don't \"quote\" ackward 'qoute'", {"quote", "ackward", "qoute"}},
        {"]teh[ wrd", {"teh", "wrd"}},
        {"Hello\nwrold\n[First\nteh] end", {"wrold", "First", "teh"}},
        {"Hello\u2028wrold \u00e9t\u00e9 na\u00efve", {"wrold", "\u00e9t\u00e9", "na\u00efve"}},
        {"", {}},
        {"  ...  !!  ", {}},
    };
    FakeSpellChecker checker(kKnown);
    for (const Case& c : cases) {
        EXPECT_EQ(misspelt(QString::fromUtf8(c.text), checker), c.expected) << c.text;
    }
}

// "Dear Jhon, teh letter." with "Jhon" bold and italic, "teh" underlined.
void writeFormattedLetter(QTextDocument& document) {
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    strong.setFontItalic(true);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    cursor.insertText("Dear ", plain);
    cursor.insertText("Jhon", strong);
    cursor.insertText(", ", plain);
    cursor.insertText("teh", underlined);
    cursor.insertText(" letter.", plain);
}

// A cursor's charFormat is the format of the character before its position, so position + 1 reads
// the character at position.
QTextCharFormat formatAt(QTextDocument& document, int position) {
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(SpellSession, ReplaceKeepsTheWordsFormatAndGoesOnAfterIt) {
    QTextDocument document;
    writeFormattedLetter(document);
    // Only "Jhon" has a suggestion; "teh" is flagged with none.
    FakeSpellChecker checker(kKnown, {{"Jhon", {"John"}}});
    SpellSession session(document, checker);
    session.start();
    ASSERT_TRUE(session.current());
    EXPECT_EQ(session.current()->word, "Jhon");
    EXPECT_EQ(session.current()->suggestions, QStringList{"John"});
    EXPECT_EQ(session.selection().selectedText(), "Jhon");

    // The replacement differs from the suggestion, and it takes the bold italic format of the word
    // it replaces.
    session.replace("Johnny");
    ASSERT_TRUE(session.current());
    EXPECT_EQ(session.current()->word, "teh");
    // 13 is counted in the changed text: "teh" started at 11, and "Johnny" is two characters
    // longer than "Jhon".
    EXPECT_EQ(session.current()->start, 13);
    session.replace("the");
    EXPECT_TRUE(session.isFinished());
    EXPECT_FALSE(session.current());

    EXPECT_EQ(document.toPlainText(), "Dear Johnny, the letter.");
    // Positions 5 to 10 are "Johnny"; 11 is the comma, which is plain.
    for (int i = 5; i < 11; ++i) {
        EXPECT_TRUE(formatAt(document, i).font().bold()) << i;
        EXPECT_TRUE(formatAt(document, i).fontItalic()) << i;
    }
    EXPECT_FALSE(formatAt(document, 11).font().bold());
    // Positions 13 to 15 are "the", underlined like "teh"; 16 is the space after it.
    for (int i = 13; i < 16; ++i) EXPECT_TRUE(formatAt(document, i).fontUnderline()) << i;
    EXPECT_FALSE(formatAt(document, 16).fontUnderline());

    // Each replacement is one step to undo.
    document.undo();
    EXPECT_EQ(document.toPlainText(), "Dear Johnny, teh letter.");
}

TEST(SpellSession, ReplacingWithTheSameTextLeavesTheDocumentAlone) {
    QTextDocument document;
    document.setPlainText("Dear Jhon");
    // The flag is cleared after setPlainText so that only an edit by the session would set it
    // again.
    document.setModified(false);
    FakeSpellChecker checker(kKnown);
    SpellSession session(document, checker);
    session.start();
    // "Jhon" is the only unknown word; replacing it with the same text moves on and finishes
    // without touching the document.
    session.replace("Jhon");
    EXPECT_TRUE(session.isFinished());
    EXPECT_FALSE(document.isModified());
}

TEST(SpellSession, AddedWordsAreNotFlaggedAgain) {
    QTextDocument document;
    document.setPlainText("Velmontra sends mor letters; Velmontra and mor.");
    FakeSpellChecker checker(kKnown);
    SpellSession session(document, checker);
    session.start();
    QString error;
    // add() returns true when the checker takes the word, and the session moves to the next
    // flagged word.
    ASSERT_TRUE(session.add(error));  // Velmontra
    EXPECT_EQ(checker.added, QStringList{"Velmontra"});
    ASSERT_TRUE(session.current());
    EXPECT_EQ(session.current()->word, "sends");
    session.skip();
    EXPECT_EQ(session.current()->word, "mor");
    session.skip();
    EXPECT_EQ(session.current()->word, "letters");
    session.skip();
    // The second Velmontra is known now; the second mor is not.
    EXPECT_EQ(session.current()->word, "mor");
    // The added word's second occurrence, at 29, is passed over and "and" is known, so the next
    // stop is the second "mor", at 43.
    EXPECT_EQ(session.current()->start, 43);
}

TEST(SpellSession, AWordThatCannotBeAddedStaysCurrent) {
    QTextDocument document;
    document.setPlainText("Dear Velmontra");
    FakeSpellChecker checker(kKnown);
    // With addError set, add() returns false, passes the checker's text out through error and
    // leaves the word current.
    checker.addError = "disk full";
    SpellSession session(document, checker);
    session.start();
    QString error;
    EXPECT_FALSE(session.add(error));
    EXPECT_EQ(error, "disk full");
    ASSERT_TRUE(session.current());
    EXPECT_EQ(session.current()->word, "Velmontra");
}

TEST(SpellSession, AWordEditedMeanwhileIsLookedAtAgainNotReplaced) {
    QTextDocument document;
    document.setPlainText("Dear Jhon and wrld");
    FakeSpellChecker checker(kKnown);
    SpellSession session(document, checker);
    session.start();
    QTextCursor edit(&document);
    edit.setPosition(6);
    // Position 6 lies between "J" and "h", so the current word becomes "Johon" after the session
    // has found it.
    edit.insertText("o");  // "Jhon" -> "Johon"
    // replace() leaves the edited text as it is and makes "Johon" the current word instead of
    // writing "John".
    session.replace("John");
    EXPECT_EQ(document.toPlainText(), "Dear Johon and wrld");
    ASSERT_TRUE(session.current());
    EXPECT_EQ(session.current()->word, "Johon");
}

}  // namespace
}  // namespace vm
