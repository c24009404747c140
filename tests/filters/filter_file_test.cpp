#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/test_support.h"
#include "filter_address_file.h"
#include "filters/filter_commands.h"
#include "filters/filter_file.h"

namespace vm {
namespace {

using enum FilterBox;

FilterQuery sample() {
    FilterQuery q;
    q[Last] = QStringLiteral("JONES;BROWN");
    q[Phone2] = QStringLiteral(" 555");
    q[User2] = QStringLiteral("Zürich");
    q.reverse = true;
    return q;
}

TEST(FilterFile, WritesTwentyLinesEndingCrLf) {
    QByteArray expected = "JONES;BROWN\r\n";
    for (int i = 1; i < 11; ++i) expected += "\r\n";
    expected += " 555\r\n";  // line 12, Phone 2
    for (int i = 12; i < 17; ++i) expected += "\r\n";
    expected += "Z\xC3\xBCrich\r\nF\r\nT\r\n";
    EXPECT_EQ(filterFileBytes(sample()), expected);
    EXPECT_EQ(parseFilterFile(expected), sample());
}

TEST(FilterFile, ReadsLineFeedsAloneShortFilesAndExactFlags) {
    struct Case {
        const char* name;
        QByteArray bytes;
        FilterQuery expected;
    };
    FilterQuery three;
    three[Last] = QStringLiteral("A");
    three[Title] = QStringLiteral("C");
    FilterQuery flags;
    flags.tagged = true;
    FilterQuery windowsText;
    windowsText[Last] = QStringLiteral("Müller");
    const Case cases[] = {
        {"line feeds alone",
         "JONES;BROWN\n\n\n\n\n\n\n\n\n\n\n 555\n\n\n\n\n\nZ\xC3\xBCrich\nF\nT\n", sample()},
        {"three lines, no end", "A\r\n\r\nC", three},
        {"flag only when exactly T", QByteArray(18, '\n') + "T\nt\n", flags},
        {"lines after the twentieth ignored", QByteArray(18, '\n') + "T\nF\nT\nT\n", flags},
        {"older files in the Windows code page", "M\xFCller\r\n", windowsText},
        {"empty", "", FilterQuery()},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFilterFile(c.bytes), c.expected) << c.name;
}

TEST(FilterFile, RefusesWhatItCannotHold) {
    FilterQuery broken;
    broken[Org] = QStringLiteral("two\nlines");
    EXPECT_THROW(filterFileBytes(broken), FilterFileError);

    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.FLT"));
    test::put(big, QByteArray(kFilterFileLimit + 1, 'x'));
    EXPECT_THROW(readFilterFile(big), FilterFileError);
    EXPECT_THROW(readFilterFile(dir.filePath(QStringLiteral("none.FLT"))), FilterFileError);
}

TEST(FilterFile, SavePathLooksAtTheFileNameOnly) {
    const struct {
        const char* chosen;
        std::optional<QString> path;
    } cases[] = {
        {"/data/mine.flt", QStringLiteral("/data/mine.flt")},
        {"/data/mine.FLT", QStringLiteral("/data/mine.FLT")},
        {"/data/mine", QStringLiteral("/data/mine.FLT")},
        {"/my.folder/mine", QStringLiteral("/my.folder/mine.FLT")},
        {"/my.folder/mine.txt", std::nullopt},
        {"/data/mine.flt.bak", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(filterSavePath(c.chosen), c.path) << c.chosen;
}

class SaveAndRestore : public ::testing::Test {
protected:
    QString inDir(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(SaveAndRestore, SaveAppendsTheExtensionAndRefusesAnother) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("old.lists")));
    MessageScript messages;
    EXPECT_TRUE(saveFilter(inDir(QStringLiteral("old.lists/mine")), sample()));
    EXPECT_EQ(test::contents(inDir(QStringLiteral("old.lists/mine.FLT"))),
              filterFileBytes(sample()));
    EXPECT_FALSE(saveFilter(inDir(QStringLiteral("mine.txt")), sample()));
    EXPECT_FALSE(QFileInfo::exists(inDir(QStringLiteral("mine.txt"))));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(kFltExtensionMessage)});
}

TEST_F(SaveAndRestore, OverwritesOnlyOnYes) {
    const QString path = inDir(QStringLiteral("mine.flt"));
    test::put(path, "old");
    {
        MessageScript messages;
        messages.answer(false);
        EXPECT_FALSE(saveFilter(path, sample()));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::AskNoDefault);
        EXPECT_EQ(messages.shown()[0].text,
                  path + QStringLiteral(" already exists.\r\nDo you want to overwrite it?"));
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Warning!"));
        EXPECT_EQ(test::contents(path), QByteArray("old"));
    }
    MessageScript messages;
    messages.answer(true);
    EXPECT_TRUE(saveFilter(path, sample()));
    EXPECT_EQ(test::contents(path), filterFileBytes(sample()));
}

TEST_F(SaveAndRestore, RestoreNeedsTheExtension) {
    const QString path = inDir(QStringLiteral("mine.txt"));
    test::put(path, filterFileBytes(sample()));
    MessageScript messages;
    EXPECT_FALSE(restoreFilter(path).has_value());
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(kNotFilterFileMessage)});
    const QString flt = inDir(QStringLiteral("mine.Flt"));
    test::put(flt, filterFileBytes(sample()));
    EXPECT_EQ(restoreFilter(flt), sample());
}

TEST_F(SaveAndRestore, RestoringAppliesTheFileToTheOpenTable) {
    test::FilterAddressFile file({{{"LNAME", "Jones"}, {"TITLE", "Dr"}},
                                  {{"LNAME", "Jones"}, {"TITLE", "Mr"}},
                                  {{"LNAME", "Brown"}, {"TITLE", "Dr"}}});
    AddressFilter filter;
    filter.query()[Codes] = QStringLiteral("left over");
    filter.query().tagged = true;
    // Three lines: the rest of the boxes and both flags are cleared.
    const QString path = inDir(QStringLiteral("three.FLT"));
    test::put(path, "JONES\r\n\r\nDR\r\n");
    MessageScript messages;
    ASSERT_TRUE(restoreFilterCommand(filter, &file.table(), {}, path));
    FilterQuery expected;
    expected[Last] = QStringLiteral("JONES");
    expected[Title] = QStringLiteral("DR");
    EXPECT_EQ(filter.query(), expected);
    EXPECT_EQ(file.shown("TITLE"), QStringList{"Dr"});
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SaveAndRestore, AFileWithQuoteMarksInAValueRestoresWithoutError) {
    test::FilterAddressFile file({{{"LNAME", "Jones"}, {"FNAME", "it's \"x\""}},
                                  {{"LNAME", "Brown"}, {"FNAME", "it's \"x\""}},
                                  {{"LNAME", "Jones"}, {"FNAME", "Al"}}});
    AddressFilter filter;
    const QString path = inDir(QStringLiteral("quotes.FLT"));
    test::put(path, "JONES\r\nit's \"x\"\r\n");
    MessageScript messages;
    EXPECT_TRUE(restoreFilterCommand(filter, &file.table(), {}, path));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(filter.isSet());
    EXPECT_EQ(file.shown(), QStringList{"Jones"});

    // Only a value holding all three delimiters cannot be quoted.
    test::put(path, "JONES\r\nit's \"x\" [y]\r\n");
    EXPECT_TRUE(restoreFilterCommand(filter, &file.table(), {}, path));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(kUnquotableMessage)});
    EXPECT_FALSE(filter.isSet());
}

}  // namespace
}  // namespace vm
