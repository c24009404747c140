/*
 * Checks how an address record is merged into letter text. It covers the name line and address
 * block built from the record's fields, the value each bracketed field token takes from a full
 * record and from an empty one, which tokens match and in what order they are replaced, and which
 * character format a replacement takes. Records are built in memory and the dates come from one
 * fixed date and pattern. Plain text goes through a QTextDocument, mergeValues and mergeDocument.
 */
#include "letters/letter_merge.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "layout/record_source.h"

namespace vm {
namespace {

// Starts from an address record and sets each named field; fields not given merge as empty.
MemoryRecord record(std::initializer_list<std::pair<const char*, const char*>> values) {
    MemoryRecord r = MemoryRecord::addressRecord();
    for (const auto& [name, value] : values) {
        r.set(QLatin1String(name), QString::fromLatin1(value));
    }
    return r;
}

// A fixed date with a month/day/year pattern, so "Today's Date" reads 03/07/2026 and "Long Date"
// reads Mar 7, 2026 whatever day the test runs.
const MergeDates kDates{QDate(2026, 3, 7), QStringLiteral("mm/dd/yyyy")};

// Merges plain text through a document and returns its plain text, so line ends come back as \n.
QString merged(const QString& letter, const MemoryRecord& r) {
    QTextDocument document;
    document.setPlainText(letter);
    mergeDocument(document, mergeValues(r, kDates));
    return document.toPlainText();
}

TEST(LetterMerge, NameLineAndAddressBlock) {
    struct Case {
        MemoryRecord record;
        QString nameLine;
        QString block;
    };
    // The name line ends in a space, and the middle initial gets a period. Block lines end in
    // \r\n. Title and organisation join with a comma and two spaces, and the city, state and zip
    // line puts two spaces before the zip, so a missing state leaves "Springfield  62701". Empty
    // parts drop their line, and an empty record gives empty strings.
    const Case cases[] = {
        {record({{"PREFIX", "Mr."}, {"FNAME", "John"}, {"MIDDLE", "Q"}, {"LNAME", "Public"}}),
         "Mr. John Q. Public ", "Mr. John Q. Public \r\n"},
        {record({{"FNAME", "Ann"}, {"LNAME", "Lee"}}), "Ann Lee ", "Ann Lee \r\n"},
        {record({{"LNAME", "Lee"},
                 {"TITLE", "Manager"},
                 {"ORG", "Acme"},
                 {"STREET", "1 Main St"},
                 {"STREET2", "Suite 4"},
                 {"CITY", "Springfield"},
                 {"STATE", "IL"},
                 {"ZIP", "62701"},
                 {"COUNTRY", "USA"}}),
         "Lee ",
         "Lee \r\nManager,  Acme\r\n1 Main St\r\nSuite 4\r\nSpringfield IL  62701\r\nUSA\r\n"},
        {record({{"ORG", "Acme"}, {"CITY", "Springfield"}, {"ZIP", "62701"}}), "",
         "Acme\r\nSpringfield  62701\r\n"},
        {record({{"TITLE", "Manager"}, {"STATE", "IL"}}), "", "Manager\r\nIL\r\n"},
        {record({}), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameLine(c.record), c.nameLine);
        EXPECT_EQ(addressBlock(c.record), c.block) << qPrintable(c.nameLine);
    }
}

TEST(LetterMerge, EveryFieldTakesItsValue) {
    const MemoryRecord full = record({{"PREFIX", "Dr."},
                                      {"FNAME", "Ann"},
                                      {"MIDDLE", "B"},
                                      {"LNAME", "Lee"},
                                      {"TITLE", "Manager"},
                                      {"ORG", "Acme"},
                                      {"STREET", "1 Main St"},
                                      {"STREET2", "Suite 4"},
                                      {"CITY", "Springfield"},
                                      {"STATE", "IL"},
                                      {"ZIP", "62701"},
                                      {"COUNTRY", "USA"},
                                      {"PHONE", "555-0100"},
                                      {"PHONE2", "555-0101"},
                                      {"FAX", "555-0199"},
                                      {"EMAIL", "ann@example.com"},
                                      {"USER1", "paid"},
                                      {"USER2", "board"}});
    const std::pair<const char*, const char*> expected[] = {
        {"Full Name", "Dr. Ann B. Lee "},
        {"First", "Ann"},
        {"Last", "Lee"},
        {"Middle", "B"},
        {"Prefix", "Dr."},
        {"Title", "Manager"},
        {"Organization", "Acme"},
        {"Street", "1 Main St"},
        {"Street 2", "Suite 4"},
        {"City+State+Zip", "Springfield IL 62701"},
        {"City", "Springfield"},
        {"State", "IL"},
        {"Province", "IL"},
        {"Zip", "62701"},
        {"Postal Code", "62701"},
        {"Country", "USA"},
        {"Phone", "555-0100"},
        {"Phone 2", "555-0101"},
        {"Fax", "555-0199"},
        {"E-Mail", "ann@example.com"},
        {"Today's Date", "03/07/2026"},
        {"Long Date", "Mar 7, 2026"},
        {"Name and Address",
         "Dr. Ann B. Lee \nManager,  Acme\n1 Main St\nSuite 4\nSpringfield IL  62701\nUSA\n"},
        {"Comment 1", "paid"},
        {"Comment 2", "board"},
    };
    // Each merge field appears once in the table, so the two counts must match.
    ASSERT_EQ(mergeFieldNames().size(), qsizetype(std::size(expected)));
    for (const auto& [name, value] : expected) {
        const QString token = u'[' + QLatin1String(name) + u']';
        // The angle brackets show that nothing is added or lost around the value; City+State+Zip
        // uses single spaces here, unlike the block line.
        EXPECT_EQ(merged(u'<' + token + u'>', full), u'<' + QLatin1String(value) + u'>') << name;
        // With an empty record only the two date fields give text.
        EXPECT_EQ(merged(u'<' + token + u'>', record({})),
                  QLatin1String(name) == QLatin1String("Today's Date") ? "<03/07/2026>"
                  : QLatin1String(name) == QLatin1String("Long Date")  ? "<Mar 7, 2026>"
                                                                       : "<>")
            << name;
    }
    // The offered list has the same names in another order, starting with Full Name and Name and
    // Address.
    EXPECT_EQ(offeredMergeFieldNames().mid(0, 4),
              (QStringList{"Full Name", "Name and Address", "First", "Last"}));
    EXPECT_EQ(offeredMergeFieldNames().size(), mergeFieldNames().size());
    EXPECT_EQ(offeredMergeFieldNames().last(), QStringLiteral("Comment 2"));
}

TEST(LetterMerge, TokensAsTypedAndInTheirOrder) {
    const MemoryRecord r = record({{"FNAME", "Ann"}, {"CITY", "Springfield"}, {"ORG", "[City]"}});
    // A value holding a later field's token is merged again; an earlier
    // field's token stays.
    EXPECT_EQ(merged("[Organization]", r), "Springfield");
    EXPECT_EQ(merged("[First] [first] [FIRST] [Nobody] [First", r),
              "Ann [first] [FIRST] [Nobody] [First");
    // Every occurrence is replaced, on any line.
    EXPECT_EQ(merged("[First][First]\n[First]", r), "AnnAnn\nAnn");
    // A line holding only [Street 2] stays as an empty line.
    EXPECT_EQ(merged("[First]\n[Street 2]\n[City]", r), "Ann\n\nSpringfield");
    // Name and Address of an empty record is empty, so nothing is left between the words.
    EXPECT_EQ(merged("Dear [Name and Address]end", record({})), "Dear end");
}

TEST(LetterMerge, TheValueTakesTheFormatOfTheTokensFirstCharacter) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("Dear "), QTextCharFormat());
    cursor.insertText(QStringLiteral("[Fir"), bold);
    cursor.insertText(QStringLiteral("st], "), italic);
    cursor.insertText(QStringLiteral("[Name and Address]"), italic);
    // The token's first character is bold and the rest italic, yet the replacement comes out bold
    // throughout.
    const int replaced =
        mergeDocument(document, mergeValues(record({{"FNAME", "Ann"}, {"LNAME", "Lee"}}), kDates));
    // The count is of tokens replaced, not of characters.
    EXPECT_EQ(replaced, 2);
    // The address block's line end becomes a paragraph break, hence two blocks.
    EXPECT_EQ(document.toPlainText(), "Dear Ann, Ann Lee \n");

    // charFormat gives the format of the character before the cursor, so the cursor is placed one
    // past the position asked for.
    const auto formatAt = [&document](int position) {
        QTextCursor c(&document);
        c.setPosition(position + 1);
        return c.charFormat();
    };
    EXPECT_EQ(formatAt(5).fontWeight(), QFont::Bold);  // A
    EXPECT_EQ(formatAt(7).fontWeight(), QFont::Bold);  // n
    EXPECT_FALSE(formatAt(7).fontItalic());
    // The comma keeps the italic it had after the token.
    EXPECT_TRUE(formatAt(8).fontItalic());   // ,
    // Position 10 is the first letter of the address block, which takes the italic of its own
    // token's "[".
    EXPECT_TRUE(formatAt(10).fontItalic());  // the block's first letter
    EXPECT_EQ(document.blockCount(), 2);
}

}  // namespace
}  // namespace vm
