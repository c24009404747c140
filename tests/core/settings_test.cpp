/*
 * Tests Settings, which reads and writes the ini file that DataRoot places in a data folder.
 * Reading a missing file or key gives defaults and creates nothing. Each write method returns
 * false and fills errorString when the file cannot be written. The tests cover the Adding
 * preferences and their exact key names, the recent-files list, new-file field widths, dialing,
 * font and envelope settings, the getting-started switch, and the global tag id that
 * loadPreferences creates, checks and stores. Files are often prepared with put() and checked raw
 * through IniFile or contents(), so the key spelling, order and line ends are fixed.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>

#include "core/address_schema.h"
#include "core/data_root.h"
#include "core/ini_file.h"
#include "core/tag_id.h"
#include "test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // Initialised after temp and before settings, matching declaration order, so settings is built
    // on a path inside the temporary directory.
    QString path = DataRoot(temp.path()).settingsFile();
    Settings settings{path};
    // A fixed time makes any new tag id predictable, so it can be compared with
    // makeGlobalTagId(now).
    const QDateTime now{QDate(2024, 3, 9), QTime(10, 20, 30)};
};

TEST_F(SettingsTest, EveryDefaultWithoutASettingsFile) {
    EXPECT_TRUE(settings.recentFiles().isEmpty());
    EXPECT_EQ(settings.adding(), AddingPreferences{});
    EXPECT_FALSE(settings.gettingStartedHidden());
    EXPECT_EQ(settings.storedGlobalTagId(), "");

    // With no NewFileFieldLengths section, each field has the width listed below.
    const NewFileWidths lengths = settings.newFileWidths();
    const std::pair<const char*, int> widths[] = {
        {"LNAME", 30},   {"FNAME", 30},   {"PREFIX", 12}, {"TITLE", 30}, {"ORG", 30},
        {"STREET", 40},  {"STREET2", 40}, {"CITY", 30},   {"STATE", 20}, {"ZIP", 10},
        {"COUNTRY", 30}, {"PHONE", 30},   {"PHONE2", 30}, {"FAX", 40},   {"EMAIL", 40},
        {"CODES", 30},   {"USER1", 40},   {"USER2", 40},
    };
    for (const auto& [field, width] : widths) {
        EXPECT_EQ(lengths.widthOf(QString::fromLatin1(field)), width) << field;
    }

    EXPECT_EQ(settings.dialing(), (DialingSettings{"", "", 0, 0}));
    EXPECT_EQ(settings.letterFont(), (FontPreference{"Arial", 10, false, false}));
    EXPECT_EQ(settings.labelFont(), (FontPreference{"Arial", 10, false, false}));
    EXPECT_EQ(settings.envelopeFeed(), (EnvelopeFeed{1, 1, 2, false}));
    // The argument is used as the orientation when none is stored, and the text fields default to
    // empty.
    EXPECT_EQ(settings.envelopePrinter(1), (EnvelopePrinter{"", "", "", 1}));
    EXPECT_EQ(settings.envelopePrinter(0).orientation, 0);
    EXPECT_FALSE(QFile::exists(path));  // reading makes nothing

    // The start: everything off, and a new id that is kept.
    const MainPreferences start = settings.loadPreferences(now);
    EXPECT_EQ(start.adding, AddingPreferences{});
    EXPECT_FALSE(start.gettingStartedHidden);
    // The new id is the one makeGlobalTagId derives from the given time, and loadPreferences
    // writes it to Misc/GlobalTagId straight away.
    EXPECT_EQ(start.globalTagId, makeGlobalTagId(now));
    EXPECT_EQ(IniFile(path).value("Misc", "GlobalTagId"), start.globalTagId);
}

TEST_F(SettingsTest, TwoStartsKeepTheSameTagId) {
    const QString first = settings.loadPreferences(now).globalTagId;
    // A second Settings object three days later still gets the first id, so the id is read back
    // from the file and not remade from the time.
    const QString second = Settings(path).loadPreferences(now.addDays(3)).globalTagId;
    EXPECT_EQ(second, first);
    EXPECT_EQ(settings.storedGlobalTagId(), first);
}

TEST_F(SettingsTest, AnUnusableStoredTagIdIsReplacedAndWrittenBack) {
    // An empty id would show every untagged record as tagged.
    const QByteArray stored[] = {"", "   ", "372wt05", "123456789", "12-45", "\"\""};
    for (const QByteArray& id : stored) {
        // put replaces the whole file each round, so every case starts with this single key.
        put(path, "[Misc]\r\nGlobalTagId=" + id + "\r\n");
        const QString made = settings.loadPreferences(now).globalTagId;
        EXPECT_TRUE(isValidGlobalTagId(made)) << id.constData();
        EXPECT_EQ(IniFile(path).value("Misc", "GlobalTagId"), made) << id.constData();
    }
    // A one-digit id is kept unchanged.
    put(path, "[Misc]\r\nGlobalTagId=1\r\n");
    EXPECT_EQ(settings.loadPreferences(now).globalTagId, "1");
}

TEST_F(SettingsTest, ClearTagsMakesAnIdUnlikeTheOneInUse) {
    const QString inUse = settings.loadPreferences(now).globalTagId;
    // The new id must differ from the one in use even when it is made from the same time; it is
    // also stored and then returned by later loads.
    const QString renewed = settings.renewGlobalTagId(inUse, now);  // the same second
    EXPECT_NE(renewed, inUse);
    EXPECT_EQ(settings.storedGlobalTagId(), renewed);
    EXPECT_EQ(settings.loadPreferences(now).globalTagId, renewed);
}

TEST_F(SettingsTest, AddingPreferencesRoundTripUnderTheirKeys) {
    // The file starts with a comment line and PlugDate=1, which p leaves off, so the write must
    // update the existing key where it stands.
    put(path, "; mine\r\n[Adding]\r\nPlugDate=1\r\n");
    AddingPreferences p;
    p.plugCityState = true;
    p.defaultCountry = "Canada";
    p.carryZip = true;
    p.skipFirstName = true;
    p.skipComments2 = true;
    ASSERT_TRUE(settings.writeAdding(p));
    EXPECT_EQ(settings.adding(), p);
    // Keys are written in this fixed order, with their case kept as written, such as SkipfirstName
    // and Skipcomments2.
    EXPECT_EQ(IniFile(path).keys("Adding"),
              QStringList({"PlugDate",      "PlugCityState", "AutoDupCheck",      "CarryOrg",
                           "CarrySA1",      "CarrySA2",      "CarryCity",         "CarryState",
                           "CarryZip",      "CarryCountry",  "SkipOrganization",  "SkipPhone1",
                           "SkipEmail",     "SkipState",     "SkipZip",           "SkipCountry",
                           "SkipAddress2",  "SkipLastName",  "SkipMiddleInitial", "SkipfirstName",
                           "Skiptitle",     "SkipPhone2",    "SkipFax",           "SkipCodes",
                           "SkipPrefix",    "SkipComments1", "SkipDate",          "Skipcomments2",
                           "DefaultCountry"}));
    const QByteArray bytes = contents(path);
    // The comment line survives, the old PlugDate is rewritten to 0 in place, and lines end in
    // CRLF.
    EXPECT_TRUE(bytes.startsWith("; mine\r\n[Adding]\r\nPlugDate=0\r\nPlugCityState=1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nSkipfirstName=1\r\n"));

    // Each switch lands in its own member.
    for (const AddingSwitch& s : addingSwitches()) {
        AddingPreferences one;
        // s.flag is a pointer to one bool member. Setting only that member and reading it back
        // would catch two keys mapped to the same member, or one key read into the wrong member.
        one.*s.flag = true;
        ASSERT_TRUE(settings.writeAdding(one));
        const AddingPreferences back = settings.adding();
        EXPECT_EQ(back, one) << s.key.data();
    }
}

TEST_F(SettingsTest, AddingValuesAsAHandEditedFileHasThem) {
    // A hand-written file with a lower-case section name, lower-case keys, LF line ends, a hex
    // value and a country longer than 30 characters.
    put(path,
        "[adding]\nplugdate=0x1\nAutoDupCheck=yes\nCarryOrg=2\n"
        "DefaultCountry=United Kingdom of Great Britain and Northern Ireland\n");
    const AddingPreferences p = settings.adding();
    EXPECT_TRUE(p.plugDate);
    EXPECT_FALSE(p.autoDupCheck);  // no number: the default
    // Any nonzero number counts as on, not just 1.
    EXPECT_TRUE(p.carryOrg);
    EXPECT_EQ(p.defaultCountry, "United Kingdom of Great Britai");  // 30 characters
}

TEST_F(SettingsTest, RecentFilesMostRecentFirstAtMostFour) {
    struct Case {
        QStringList before;
        QString opened;
        QStringList after;
    };
    // Each case gives the list before, the path opened and the list after. The opened path moves
    // to the front, an earlier copy of it is removed, and a fifth entry drops the oldest.
    const Case cases[] = {
        {{}, "/d/a.dbf", {"/d/a.dbf"}},
        {{"/d/a.dbf", "/d/b.dbf"}, "/d/b.dbf", {"/d/b.dbf", "/d/a.dbf"}},
        {{"/d/a.dbf", "/d/b.dbf", "/d/c.dbf", "/d/d.dbf"},
         "/d/e.dbf",
         {"/d/e.dbf", "/d/a.dbf", "/d/b.dbf", "/d/c.dbf"}},
        // Exact text: another spelling is another entry.
        {{"/d/A.DBF"}, "/d/a.dbf", {"/d/a.dbf", "/d/A.DBF"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Settings::withRecentFile(c.before, c.opened), c.after) << qPrintable(c.opened);
    }

    // After 1 to 5 the list is 5, 4, 3, 2; reopening /d/3.dbf moves it to the front, giving 3, 5,
    // 4, 2.
    for (const char* p : {"/d/1.dbf", "/d/2.dbf", "/d/3.dbf", "/d/4.dbf", "/d/5.dbf", "/d/3.dbf"}) {
        ASSERT_TRUE(settings.addRecentFile(p));
    }
    EXPECT_EQ(settings.recentFiles(),
              QStringList({"/d/3.dbf", "/d/5.dbf", "/d/4.dbf", "/d/2.dbf"}));
    EXPECT_EQ(IniFile(path).keys("MRU"), QStringList({"Item1", "Item2", "Item3", "Item4"}));

    // Empty entries are skipped; a shorter list leaves no old entry behind.
    put(path, "[MRU]\r\nItem1=\r\nItem2=/d/x.dbf\r\nItem4=/d/y.dbf\r\nItem5=/d/z.dbf\r\n");
    // Item1 is empty, Item3 is missing and Item5 is beyond the four that are read, so only x and y
    // come back.
    EXPECT_EQ(settings.recentFiles(), QStringList({"/d/x.dbf", "/d/y.dbf"}));
    ASSERT_TRUE(settings.writeRecentFiles({"/d/only.dbf"}));
    EXPECT_EQ(settings.recentFiles(), QStringList({"/d/only.dbf"}));
    // Item2 to Item4 are cleared, but Item5 is left in the file because it lies outside the four
    // keys the writer handles.
    EXPECT_EQ(IniFile(path).keys("MRU"), QStringList({"Item1", "Item5"}));
}

TEST_F(SettingsTest, NewFileWidthsOutsideFiveToEightyTakeTheDefault) {
    // 5 and 80 are the inclusive bounds. 4, 81, a word and -3 fall back to the defaults, while
    // 0x10 is read as 16.
    put(path,
        "[NewFileFieldLengths]\nFieldLNAME=5\nFieldFNAME=80\nFieldPREFIX=4\n"
        "FieldTITLE=81\nFieldORG=wide\nFieldZIP=0x10\nFieldFAX=-3\n");
    NewFileWidths lengths = settings.newFileWidths();
    const std::pair<const char*, int> widths[] = {
        {"LNAME", 5}, {"FNAME", 80}, {"PREFIX", 12}, {"TITLE", 30},
        {"ORG", 30},  {"ZIP", 16},   {"FAX", 40},
    };
    for (const auto& [field, width] : widths) {
        EXPECT_EQ(lengths.widthOf(QString::fromLatin1(field)), width) << field;
    }

    // setWidth takes the field's index; 200 is out of range and 25 is in range.
    lengths.setWidth(0, 200);  // LNAME
    lengths.setWidth(9, 25);   // ZIP
    ASSERT_TRUE(settings.writeNewFileWidths(lengths));
    // The out-of-range 200 is stored as LNAME's default of 30, not clamped to 80.
    EXPECT_EQ(IniFile(path).value("NewFileFieldLengths", "FieldLNAME"), "30");
    EXPECT_EQ(settings.newFileWidths().widthOf("ZIP"), 25);
    // Every field gets a key, not only the changed ones.
    EXPECT_EQ(IniFile(path).keys("NewFileFieldLengths").size(), NewFileWidths::kCount);
}

TEST_F(SettingsTest, DialingFontsAndEnvelopeSettingsRoundTrip) {
    const DialingSettings dialing{"9,", "AT&F", 2, 1};
    const FontPreference letter{"Times New Roman", 12, true, false};
    const FontPreference label{"Courier New", 8, false, true};
    const EnvelopeFeed feed{0, 0, 1, true};
    const EnvelopePrinter printer{"PDF file", "Manual feed", "Envelope #10", 1};
    ASSERT_TRUE(settings.writeDialing(dialing));
    ASSERT_TRUE(settings.writeLetterFont(letter));
    ASSERT_TRUE(settings.writeLabelFont(label));
    ASSERT_TRUE(settings.writeEnvelopeFeed(feed));
    ASSERT_TRUE(settings.writeEnvelopePrinter(printer));
    EXPECT_EQ(settings.dialing(), dialing);
    EXPECT_EQ(settings.letterFont(), letter);
    EXPECT_EQ(settings.labelFont(), label);
    EXPECT_EQ(settings.envelopeFeed(), feed);
    EXPECT_EQ(settings.envelopePrinter(0), printer);
    // Raw reads fix the section and key names, and show that true is stored as 1.
    const IniFile ini(path);
    EXPECT_EQ(ini.value("Envelope Feed", "ClockWiseRotation"), "1");
    EXPECT_EQ(ini.value("Letter", "DefaultFontBold"), "1");
    EXPECT_EQ(ini.value("Dialing", "Prefix"), "9,");
}

TEST_F(SettingsTest, ValuesNoChoiceMatchesReadAsTheDefault) {
    // Each value is either outside its allowed choices or not a number at all.
    put(path,
        "[Dialing]\nPort=7\nMethod=-1\n[Envelope Feed]\nOrientation=3\nFacing=x\nPosition=5\n"
        "[Letter]\nDefaultFontSize=0\nDefaultFontName=\n[Label]\nDefaultFontSize=abc\n"
        "[Envelope Printer]\nOrientation=none\n");
    EXPECT_EQ(settings.dialing().port, 0);
    EXPECT_EQ(settings.dialing().method, 0);
    EXPECT_EQ(settings.envelopeFeed(), EnvelopeFeed{});
    // A size of 0 and an empty font name both give the default font.
    EXPECT_EQ(settings.letterFont(), FontPreference{});
    EXPECT_EQ(settings.labelFont().size, 10);
    // An unreadable stored orientation falls back to the argument, here 1.
    EXPECT_EQ(settings.envelopePrinter(1).orientation, 1);
}

TEST_F(SettingsTest, GettingStartedSwitch) {
    ASSERT_TRUE(settings.writeGettingStartedHidden(true));
    EXPECT_TRUE(settings.gettingStartedHidden());
    EXPECT_TRUE(settings.loadPreferences(now).gettingStartedHidden);
    EXPECT_EQ(IniFile(path).value("Misc", "GettingStarted"), "1");
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenKeepsItsValuesAndSaysWhy) {
    // An ordinary file named plain puts the settings path under a non-directory, so every write
    // through below fails.
    put(temp.filePath("plain"), "x");
    Settings below(temp.filePath("plain/VELMON.ini"));
    AddingPreferences p;
    p.plugDate = true;
    EXPECT_FALSE(below.writeAdding(p));
    EXPECT_FALSE(below.errorString().isEmpty());
    // After the failed write, reads of that path still give defaults.
    EXPECT_EQ(below.adding(), AddingPreferences{});
    // The start still gets an id to work with.
    EXPECT_TRUE(isValidGlobalTagId(below.loadPreferences(now).globalTagId));
    EXPECT_FALSE(below.errorString().isEmpty());
    EXPECT_FALSE(below.addRecentFile("/d/a.dbf"));
    EXPECT_TRUE(below.recentFiles().isEmpty());
    // A later good write clears the report.
    EXPECT_TRUE(settings.writeAdding(p));
    EXPECT_TRUE(settings.errorString().isEmpty());
}

}  // namespace
