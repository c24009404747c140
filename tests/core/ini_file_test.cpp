#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <random>

#include <unistd.h>
#include "test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

// A file as a user or another program may leave it: comments, blank lines,
// text before the first section, names in odd letter case, LF endings.
const QByteArray kHandMade =
    "; written by hand\n"
    "stray=before any section\n"
    "\n"
    "[mru]\n"
    "item1=C:\\DATA\\ADD0001.DBF\n"
    "\n"
    "# a note\n"
    "[Adding]\n"
    "  PlugDate = 1  \n"
    "this line has no equals sign\n"
    "\n"
    "[Misc]\n"
    "GlobalTagId=372WT05\n";

TEST(IniDocument, KeepsOrderCommentsAndSpellingWhenChanged) {
    IniDocument doc = IniDocument::parse(kHandMade);
    EXPECT_TRUE(doc.setValue("MRU", "ITEM1", "/home/me/a.dbf"));  // found in any case
    EXPECT_TRUE(doc.setValue("adding", "PlugCityState", "0"));    // new key, same section
    EXPECT_TRUE(doc.setValue("Dialing", "Port", "2"));            // new section
    EXPECT_EQ(doc.toBytes().toStdString(),
              "; written by hand\r\n"
              "stray=before any section\r\n"
              "\r\n"
              "[mru]\r\n"
              "item1=/home/me/a.dbf\r\n"
              "\r\n"
              "# a note\r\n"
              "[Adding]\r\n"
              "  PlugDate = 1  \r\n"  // lines not changed stay as they were
              "PlugCityState=0\r\n"
              "this line has no equals sign\r\n"
              "\r\n"
              "[Misc]\r\n"
              "GlobalTagId=372WT05\r\n"
              "\r\n"
              "[Dialing]\r\n"
              "Port=2\r\n");
    EXPECT_EQ(doc.sections(), QStringList({"mru", "Adding", "Misc", "Dialing"}));
    EXPECT_EQ(doc.keys("ADDING"), QStringList({"PlugDate", "PlugCityState"}));
}

TEST(IniDocument, ReadsNamesInAnyCaseAndTheFirstOfTwins) {
    const IniDocument doc = IniDocument::parse(
        "[Misc]\r\nGettingStarted=1\r\ngettingstarted=0\r\n[MISC]\r\nOther=x\r\n"
        "[Letter]\r\nDefaultFontName=Times New Roman\r\n");
    EXPECT_EQ(doc.value("misc", "GETTINGSTARTED"), "1");
    // The second [MISC] is kept as text but not read, as Windows does.
    EXPECT_EQ(doc.value("Misc", "Other"), std::nullopt);
    EXPECT_EQ(doc.value("LETTER", "defaultfontname"), "Times New Roman");
    EXPECT_EQ(doc.value("Letter", "Missing"), std::nullopt);
    EXPECT_EQ(doc.value("Nowhere", "DefaultFontName"), std::nullopt);
    EXPECT_EQ(doc.sections(), QStringList({"Misc", "Letter"}));
    EXPECT_EQ(doc.keys("misc"), QStringList({"GettingStarted"}));
}

TEST(IniDocument, ReadsLineEndingsEncodingsAndByteOrderMark) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"LF only", "[A]\nK=v\n", "v"},
        {"CR LF", "[A]\r\nK=v\r\n", "v"},
        {"no final line break", "[A]\r\nK=v", "v"},
        {"byte-order mark", "\xEF\xBB\xBF[A]\r\nK=v\r\n", "v"},
        {"UTF-8", "[A]\nK=Z\xC3\xBCrich\n", QString::fromUtf8("Z\xC3\xBCrich")},
        {"Windows-1252", "[A]\nK=Z\xFCrich \x80\n",
         QString::fromUtf8("Z\xC3\xBCrich \xE2\x82\xAC")},
        {"cut UTF-8 sequence", "[A]\nK=ab\xC3\n", QString::fromUtf8("ab\xC3\x83")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniDocument::parse(c.bytes).value("a", "k"), c.expected) << c.what;
    }
}

TEST(IniDocument, SurvivesMalformedLines) {
    const QByteArray longValue(1 << 20, 'x');
    QByteArray bytes =
        "[A]\n"
        "no equals here\n"
        "=value without key\n"
        "[unclosed section\n"
        "Key==starts with equals\n"
        ";Hidden=comment\n"
        "#Hidden2=comment\n"
        "[B] trailing words\n";
    bytes += QByteArray("Nul=a\0b\n", 8);
    bytes += "Bytes=\xFF\xFE\x01\n";
    bytes += "Long=" + longValue + "\n[]\nEmpty=\n";
    const IniDocument doc = IniDocument::parse(bytes);
    // The unclosed header is an unknown line: the keys after it stay in A.
    EXPECT_EQ(doc.value("A", "Key"), "=starts with equals");
    EXPECT_EQ(doc.value("A", "Hidden"), std::nullopt);
    EXPECT_EQ(doc.value("A", "#Hidden2"), std::nullopt);
    EXPECT_EQ(doc.keys("A"), QStringList({"Key"}));
    EXPECT_EQ(doc.value("B", "Nul"), QString::fromUtf8("a\0b", 3));
    EXPECT_EQ(doc.value("B", "Bytes")->size(), 3);
    EXPECT_EQ(doc.value("B", "Long"), QString::fromLatin1(longValue));
    EXPECT_EQ(doc.value("", "Empty"), std::nullopt);  // no section without a name
    // Every line comes back, unknown ones included.
    EXPECT_EQ(IniDocument::parse(doc.toBytes()).toBytes(), doc.toBytes());
    EXPECT_TRUE(
        doc.toBytes().contains("no equals here\r\n=value without key\r\n"
                               "[unclosed section\r\n"));
}

TEST(IniDocument, RandomBytesNeverBreakIt) {
    std::mt19937 random(20240611);
    const char alphabet[] = "[]=;#\r\n \t\"aAzZ09\x80\xC3\xFF";
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int length = int(random() % 400);
        for (int i = 0; i < length; ++i) {
            bytes += random() % 4 == 0 ? char(random() % 256)
                                       : alphabet[random() % (sizeof alphabet - 1)];
        }
        IniDocument doc = IniDocument::parse(bytes);
        const QByteArray once = doc.toBytes();
        ASSERT_EQ(IniDocument::parse(once).toBytes(), once) << bytes.toHex().toStdString();
        for (const QString& section : doc.sections()) {
            for (const QString& key : doc.keys(section)) {
                ASSERT_TRUE(doc.value(section, key).has_value());
            }
        }
        // Writing into whatever was read leaves a readable value behind.
        ASSERT_TRUE(doc.setValue("Misc", "GlobalTagId", "372WT05"));
        ASSERT_EQ(IniDocument::parse(doc.toBytes()).value("misc", "globaltagid"), "372WT05");
    }
}

TEST(IniDocument, TextValuesComeBackAsWritten) {
    const QString values[] = {
        "",
        "plain",
        "  leading",
        "trailing  ",
        " both ",
        "\"quoted\"",
        "\"",
        "\"half",
        "half\"",
        "a=b=c",
        ";not a comment",
        "[not a section]",
        "C:\\Program Files\\x.dbf",
        "\t tab",
    };
    for (const QString& value : values) {
        IniDocument doc;
        ASSERT_TRUE(doc.setValue("S", "K", value)) << qPrintable(value);
        EXPECT_EQ(IniDocument::parse(doc.toBytes()).value("S", "K"), value);
    }
}

TEST(IniDocument, RefusesWhatWouldBreakTheFile) {
    struct Case {
        const char* what;
        QString section, key, value;
    };
    const Case cases[] = {
        {"line break in value", "S", "K", "one\ntwo"},
        {"carriage return in value", "S", "K", "one\rtwo"},
        {"equals sign in key", "S", "K=1", "v"},
        {"empty key", "S", "", "v"},
        {"key like a comment", "S", ";K", "v"},
        {"key like a section", "S", "[K", "v"},
        {"blank around key", "S", " K", "v"},
        {"bracket in section", "S]x", "K", "v"},
        {"empty section", "", "K", "v"},
        {"line break in section", "S\nT", "K", "v"},
    };
    for (const Case& c : cases) {
        IniDocument doc = IniDocument::parse("[S]\r\nK=old\r\n");
        EXPECT_FALSE(doc.setValue(c.section, c.key, c.value)) << c.what;
        EXPECT_FALSE(doc.error().isEmpty()) << c.what;
        EXPECT_EQ(doc.toBytes(), "[S]\r\nK=old\r\n") << c.what;
    }
}

TEST(IniDocument, RemovesKeysAndSections) {
    IniDocument doc = IniDocument::parse("[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n");
    EXPECT_TRUE(doc.removeKey("a", "x"));
    EXPECT_FALSE(doc.removeKey("a", "x"));
    EXPECT_TRUE(doc.removeSection("b"));
    EXPECT_FALSE(doc.removeSection("b"));
    EXPECT_EQ(doc.toBytes(), "[A]\r\nY=2\r\n");
}

TEST(IniFile, IntegersAndBooleansAsRead) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"-5", -5},
        {"+5", 5},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0xFFFFFFFF", -1},
        {"0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"0x", std::nullopt},
        {"0x-1", std::nullopt},
        {"0x123456789", std::nullopt},
        {"99999999999", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFile::parseInteger(c.text), c.number) << c.text;
    }

    QTemporaryDir temp;
    const QString path = temp.filePath("VELMON.ini");
    put(path, "[S]\nOne=1\nZero=0\nTwo=2\nMinus=-1\nHexZero=0x0\nWord=yes\nEmpty=\n");
    const IniFile ini(path);
    struct BoolCase {
        const char* key;
        bool fallback;
        bool expected;
    };
    const BoolCase bools[] = {
        {"One", false, true},   {"Zero", true, false},    {"Two", false, true},
        {"Minus", false, true}, {"HexZero", true, false}, {"Word", true, true},
        {"Word", false, false}, {"Empty", true, true},    {"Missing", true, true},
    };
    for (const BoolCase& c : bools) {
        EXPECT_EQ(ini.readBool("s", c.key, c.fallback), c.expected) << c.key << c.fallback;
    }
    EXPECT_EQ(ini.readInteger("S", "Word", 7), 7);
    EXPECT_EQ(ini.readString("S", "Empty", "default"), "");
    EXPECT_EQ(ini.readString("S", "Missing", "default"), "default");
}

TEST(IniFile, MissingFileReadsEmptyAndIsMadeByTheFirstWrite) {
    QTemporaryDir temp;
    const QString path = temp.filePath("VELMON.ini");
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_TRUE(ini.errorString().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ini.removeKey("Misc", "Nothing"));
    EXPECT_FALSE(QFile::exists(path));  // nothing to write, nothing made

    EXPECT_TRUE(ini.writeInteger("Dialing", "Port", 3));
    EXPECT_TRUE(ini.writeBool("Misc", "GettingStarted", true));
    EXPECT_TRUE(ini.writeString("MRU", "Item1", "/data/add0001.DBF"));
    EXPECT_EQ(contents(path),
              "[Dialing]\r\nPort=3\r\n\r\n[Misc]\r\nGettingStarted=1\r\n\r\n"
              "[MRU]\r\nItem1=/data/add0001.DBF\r\n");
}

TEST(IniFile, EveryWriteReachesTheDiskWithCrLf) {
    QTemporaryDir temp;
    const QString path = temp.filePath("VELMON.ini");
    put(path, kHandMade);
    IniFile first(path);
    IniFile second(path);  // read before the first one writes
    ASSERT_TRUE(first.writeString("Misc", "GlobalTagId", "4ABCDEF"));
    ASSERT_TRUE(second.writeBool("Misc", "GettingStarted", true));
    const IniFile fresh(path);
    EXPECT_EQ(fresh.value("Misc", "GlobalTagId"), "4ABCDEF");  // not lost by the second write
    EXPECT_EQ(fresh.value("Misc", "GettingStarted"), "1");
    EXPECT_EQ(fresh.value("MRU", "Item1"), "C:\\DATA\\ADD0001.DBF");
    const QByteArray bytes = contents(path);
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.startsWith("; written by hand\r\n"));
}

TEST(IniFile, WritesANewFileInsteadOfChangingTheOldOneInPlace) {
    QTemporaryDir temp;
    const QString path = temp.filePath("VELMON.ini");
    const QString link = temp.filePath("old.ini");
    put(path, "[Misc]\r\nGlobalTagId=OLD\r\n");
    // A second name for the old file shows whether its bytes were rewritten.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("Misc", "GlobalTagId", "NEW"));
    EXPECT_EQ(contents(link), "[Misc]\r\nGlobalTagId=OLD\r\n");
    EXPECT_EQ(contents(path), "[Misc]\r\nGlobalTagId=NEW\r\n");
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"VELMON.ini", "old.ini"}));  // no temporary file left
}

TEST(IniFile, ReportsAFileThatCannotBeWritten) {
    QTemporaryDir temp;
    // A path below a plain file can be neither made nor written.
    put(temp.filePath("plain"), "x");
    IniFile below(temp.filePath("plain/VELMON.ini"));
    EXPECT_FALSE(below.writeString("Misc", "GlobalTagId", "X"));
    EXPECT_FALSE(below.errorString().isEmpty());
    EXPECT_FALSE(below.value("Misc", "GlobalTagId"));  // the object did not take it either

    // A refused value leaves the file as it was.
    const QString path = temp.filePath("VELMON.ini");
    put(path, "[Misc]\nGlobalTagId=OLD\n");
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("Misc", "GlobalTagId", "two\nlines"));
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(contents(path), "[Misc]\nGlobalTagId=OLD\n");
    EXPECT_EQ(ini.value("Misc", "GlobalTagId"), "OLD");

    // One that exists but cannot be read is not replaced by our few keys.
    QDir(temp.path()).mkdir("dir.ini");
    IniFile directory(temp.filePath("dir.ini"));
    EXPECT_FALSE(directory.errorString().isEmpty());
    EXPECT_FALSE(directory.writeBool("Misc", "GettingStarted", true));
    EXPECT_TRUE(QFileInfo(temp.filePath("dir.ini")).isDir());
}

TEST(IniFile, SeveralChangesGoTogetherOrNotAtAll) {
    QTemporaryDir temp;
    const QString path = temp.filePath("VELMON.ini");
    IniFile ini(path);
    EXPECT_FALSE(ini.update([](IniDocument& doc) {
        doc.setValue("Dialing", "Port", "1");
        doc.setValue("Dialing", "Init", "AT\nZ");
    }));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ini.update([](IniDocument& doc) {
        doc.setValue("Dialing", "Port", "1");
        doc.setValue("Dialing", "Init", "ATZ");
    }));
    EXPECT_EQ(contents(path), "[Dialing]\r\nPort=1\r\nInit=ATZ\r\n");
}

}  // namespace
