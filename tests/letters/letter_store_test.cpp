// The rows of LETTER.DBF: descriptions and RTF bodies in the memo file.
#include "letters/letter_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/system_tables.h"
#include "xbase/table.h"

using namespace vm;

// Tests storedLetterBody, which gives the form an RTF body takes in the memo file, and
// LetterStore's save, clone, remove, find and cut description over a newly created LETTER.DBF. A
// body keeps a closing CR LF or bare LF, gets CR LF added otherwise, and gets a space before that
// last break whenever its length would be a multiple of four; "{\rtf1\r\nabcdef}\n" is 16 bytes
// and becomes 17. An empty body stays empty. The store test then follows one saved letter through
// renaming, cloning, finding, removal and a description longer than the field.
TEST(StoredLetterBody, EndsInALineBreakAndNeverAtAMultipleOfFour) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"{\\rtf1 a}", "{\\rtf1 a}\r\n"},     // 11 bytes with its line break
        {"{\\rtf1 ab}", "{\\rtf1 ab} \r\n"},  // 12 would be a multiple of four
        {"{\\rtf1 ab}\r\n", "{\\rtf1 ab} \r\n"},
        {"{\\rtf1 abc}\r\n", "{\\rtf1 abc}\r\n"},
        {"{\\rtf1\r\nabcdef}\n", "{\\rtf1\r\nabcdef} \n"},
    };
    for (const auto& [given, stored] : cases) {
        EXPECT_EQ(storedLetterBody(given), QByteArray(stored)) << given;
    }
}

TEST(LetterStore, SaveCloneAndDeleteKeepTheBodies) {
    QTemporaryDir dir;
    xbase::Table table = xbase::Table::create(dir.filePath("LETTER.DBF").toStdString(),
                                              systemTable(SystemTable::Letter).fields);
    LetterStore store(table);
    EXPECT_TRUE(store.entries().empty());

    Letter letter;
    EXPECT_EQ(letter.description, "{untitled}");
    letter.rtf = QByteArray("{\\rtf1\\ansi Dear [First],\\par}\r\n") + QByteArray(3000, 'x');
    // Saving with no record number adds a new row.
    ASSERT_TRUE(store.save(std::nullopt, letter).ok);
    const std::uint32_t first = store.entries().front().recNo;
    ASSERT_TRUE(store.letter(first));
    EXPECT_EQ(store.letter(first)->rtf, storedLetterBody(letter.rtf));

    letter.description = QStringLiteral("Dues reminder");
    ASSERT_TRUE(store.save(first, letter).ok);
    std::uint32_t clone = 0;
    // The clone's description is the source's with "Clone of " before it, and the body is copied
    // unchanged.
    ASSERT_TRUE(store.clone(first, &clone).ok);
    EXPECT_EQ(store.letter(clone)->description, "Clone of Dues reminder");
    EXPECT_EQ(store.letter(clone)->rtf, store.letter(first)->rtf);
    ASSERT_EQ(store.entries().size(), 2u);
    // find matches despite the leading space and the different case.
    EXPECT_EQ(store.find(QStringLiteral(" dues REMINDER"))->recNo, first);

    ASSERT_TRUE(store.remove(first).ok);
    EXPECT_FALSE(store.letter(first));
    // Cloning a removed row fails.
    EXPECT_FALSE(store.clone(first).ok);
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries().front().recNo, clone);

    // A description wider than the field is cut to it.
    letter.description = QString(60, u'd');
    ASSERT_TRUE(store.save(clone, letter).ok);
    // A 60-character description comes back at kLetterDescriptionLength characters.
    EXPECT_EQ(store.letter(clone)->description.size(), kLetterDescriptionLength);
}
