/*
 * Checks UserWordList, a text file of user words, one on each line, that can be read, queried and
 * appended to. The tests cover how a listed word's case limits the cases accepted, how a file with
 * a byte-order mark, CR LF and no final line break is read and appended to without rewriting what
 * was there, how a missing file is created empty, which words add() refuses and how failures to
 * open or write are reported. Files are written and read back with test::put and test::contents in
 * temporary folders.
 */
#include "letters/user_word_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/data_root.h"
#include "core/test_support.h"

namespace vm {
namespace {

TEST(UserWordList, KnowsWordsInTheLetterCasesTheyAllow) {
    QTemporaryDir dir;
    const QString path = dir.filePath("userwords.txt");
    // An all-lowercase entry accepts lower, capitalised and all-caps forms; a mixed-case entry
    // accepts only itself and all caps; an all-caps entry accepts only itself; a prefix never
    // matches.
    test::put(path, "velmontra\nMcDonald\nNASA\n");
    const UserWordList list(path);
    const std::pair<const char*, bool> cases[] = {
        {"velmontra", true}, {"Velmontra", true}, {"VELMONTRA", true}, {"vELMONTRA", false},
        {"McDonald", true},  {"MCDONALD", true},  {"Mcdonald", false}, {"mcdonald", false},
        {"NASA", true},      {"nasa", false},     {"Nasa", false},     {"velmontr", false},
    };
    for (const auto& [word, known] : cases) EXPECT_EQ(list.knows(word), known) << word;
}

TEST(UserWordList, AddedWordsAreAppendedAndReadBackKeepingTheFile) {
    QTemporaryDir dir;
    // pathIn puts the list as userwords.txt directly in the data root.
    const QString path = UserWordList::pathIn(DataRoot(dir.path()));
    EXPECT_EQ(path, dir.filePath("userwords.txt"));
    // Made on Windows: a byte-order mark, CR LF and no line break at the end.
    test::put(path,
              "\xEF\xBB\xBF"
              "alpha\r\n\r\nbeta");
    {
        UserWordList list(path);
        ASSERT_TRUE(list.isAvailable());
        // The byte-order mark is dropped, CR LF ends lines and the empty line gives no word.
        EXPECT_EQ(list.words(), QStringList({"alpha", "beta"}));
        QString error;
        ASSERT_TRUE(list.add(QString::fromUtf8("Zo\u00eb"), error)) << qPrintable(error);
        // "Alpha" is already known as the capitalised form of "alpha", so add succeeds without
        // writing.
        ASSERT_TRUE(list.add("Alpha", error));  // known already: not written again
        EXPECT_TRUE(list.knows(QString::fromUtf8("Zo\u00eb")));
    }
    // The old bytes stay as they were; a plain LF supplies the missing line break after "beta",
    // and the new word follows in UTF-8, ended by LF.
    EXPECT_EQ(test::contents(path), QByteArray("\xEF\xBB\xBF"
                                               "alpha\r\n\r\nbeta\nZo\xC3\xAB\n"));
    EXPECT_EQ(UserWordList(path).words(),
              QStringList({"alpha", "beta", QString::fromUtf8("Zo\u00eb")}));
}

TEST(UserWordList, AMissingListIsMadeEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath("userwords.txt");
    const UserWordList list(path);
    EXPECT_TRUE(list.isAvailable());
    EXPECT_TRUE(list.words().isEmpty());
    // Opening a list that does not exist creates the file, empty.
    EXPECT_TRUE(QFile::exists(path));
}

TEST(UserWordList, WordsThatWouldNotReadBackAsOneAreRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("userwords.txt");
    UserWordList list(path);
    // Empty words and words with a space, line break or tab are refused with an error text, since
    // each would not read back as one word on one line.
    for (const char* word : {"", "two words", "line\nbreak", "tab\tbed"}) {
        QString error;
        EXPECT_FALSE(list.add(word, error)) << word;
        EXPECT_FALSE(error.isEmpty()) << word;
    }
    // Refused words leave the file empty.
    EXPECT_EQ(test::contents(path), QByteArray());
}

TEST(UserWordList, FailuresAreReportedAndNothingIsKept) {
    QTemporaryDir dir;
    // The list's folder is a plain file: it can be neither read nor made.
    test::put(dir.filePath("file"), "x");
    // No file can be made under a regular file, so the list is unavailable and openError holds
    // text.
    const UserWordList blocked(dir.filePath("file/userwords.txt"));
    EXPECT_FALSE(blocked.isAvailable());
    EXPECT_FALSE(blocked.openError().isEmpty());

    // The folder goes away after the list was opened: adding fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    UserWordList list(dir.filePath("sub/userwords.txt"));
    ASSERT_TRUE(list.isAvailable());
    ASSERT_TRUE(QDir(dir.filePath("sub")).removeRecursively());
    // The folder is replaced by a file with the same name, so the append cannot reach the list.
    test::put(dir.filePath("sub"), "x");
    QString error;
    EXPECT_FALSE(list.add("Velmontra", error));
    EXPECT_FALSE(error.isEmpty());
    // A failed add does not make the word known in memory either.
    EXPECT_FALSE(list.knows("Velmontra"));
}

}  // namespace
}  // namespace vm
