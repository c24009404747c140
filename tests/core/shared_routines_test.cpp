/*
 * Tests shared routines: space trimming and letter case, cutting text at " ON ", eight-digit date
 * text and short-date patterns, conversion between pixels and thousandths of an inch, memo search,
 * and copyFile. Most tests are tables of inputs and expected outputs run in a loop, with the input
 * streamed into each failure message. The copyFile tests work in a per-test temporary directory
 * and check content, directory listings and inode numbers, to show that a failed copy leaves both
 * files as they were and leaves no extra entry behind. Two of them fork a child process so that a
 * dropped user id or a file size limit does not reach the test process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/dates.h"
#include "core/filecopy.h"
#include "core/measure.h"
#include "core/memosearch.h"
#include "core/shortdate.h"
#include "core/textutil.h"
#include "test_support.h"

namespace {

using namespace vm;

// ---- text routines ---------------------------------------------------------

struct TrimCase {
    // The input, then the results expected from leftTrim, rightTrim and trim in that order.
    QString text;
    QString left;
    QString right;
    QString both;
};

TEST(TextTrim, RemovesBlanksOnlyFromTheRequestedEnds) {
    // Blanks between words are kept; empty and all-space inputs give empty text from every
    // routine.
    const TrimCase cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"AB  ", "AB  ", "AB", "AB"},
        {"  AB", "AB", "  AB", "AB"},
        {" A  B ", "A  B ", " A  B", "A  B"},
        // Only the space is a blank.
        {"\tAB\t ", "\tAB\t ", "\tAB\t", "\tAB\t"},
        {" \u00a0x", "\u00a0x", " \u00a0x", "\u00a0x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leftTrim(c.text), c.left) << qPrintable(c.text);
        EXPECT_EQ(rightTrim(c.text), c.right) << qPrintable(c.text);
        EXPECT_EQ(trim(c.text), c.both) << qPrintable(c.text);
    }
}

TEST(TextCutAtOn, KeepsTheTextBeforeTheFirstOnInAnyCase) {
    // The cut is at the first " ON " in any letter case, and the space before it goes too: "Mary
    // Jones ON behalf" gives "Mary Jones", and " ON x" gives empty text.
    const std::pair<QString, QString> cases[] = {
        {"Mary Jones ON behalf of ACME", "Mary Jones"},
        {"Mary Jones on behalf of ACME", "Mary Jones"},
        {"Mary Jones oN x", "Mary Jones"},
        {"A on B ON C", "A"},
        {" ON x", ""},
        // Upper-casing the sharp s lengthens the text; the cut must not move.
        {"Straße on Main", "Straße"},
        // Not " ON " with a blank on each side: left as it is.
        {"MONTANA", "MONTANA"},
        {"ON the road", "ON the road"},
        {"Fred ON", "Fred ON"},
        {"Fred\tON x", "Fred\tON x"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(cutAtOn(text), expected) << qPrintable(text);
}

TEST(TextLetterCase, CapitalisesOnlyAsciiSmallLetters) {
    struct Case {
        char16_t c;
        bool lower;
        char16_t upper;
    };
    // Only a to z count as small letters. Their neighbours ` and {, digits, blanks and é are
    // returned unchanged by upperLetter.
    const Case cases[] = {
        {u'a', true, u'A'},  {u'm', true, u'M'},  {u'z', true, u'Z'},  {u'A', false, u'A'},
        {u'Z', false, u'Z'}, {u'`', false, u'`'}, {u'{', false, u'{'}, {u'@', false, u'@'},
        {u'5', false, u'5'}, {u' ', false, u' '}, {u'é', false, u'é'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLowerAsciiLetter(QChar(c.c)), c.lower) << char(c.c);
        EXPECT_EQ(upperLetter(QChar(c.c)), QChar(c.upper)) << char(c.c);
    }
}

// ---- eight-digit dates -----------------------------------------------------

TEST(EightDigitDate, ParsesOnlyEightDigitsNamingARealDate) {
    // Covers leap days (1996 and 2000 accepted, 1900 and 1997 not), month 13, day 0, year 0
    // rejected while year 1 is accepted, wrong lengths, a letter O or a sign among the digits, and
    // non-ASCII digits.
    const std::pair<QString, std::optional<QDate>> cases[] = {
        {"19970428", QDate(1997, 4, 28)},
        {"19960229", QDate(1996, 2, 29)},
        {"19970229", std::nullopt},  // 1997 is no leap year
        {"20000229", QDate(2000, 2, 29)},
        {"19000229", std::nullopt},
        {"19971301", std::nullopt},
        {"19970400", std::nullopt},
        {"00000101", std::nullopt},
        {"00010101", QDate(1, 1, 1)},
        {"1997042", std::nullopt},
        {"199704281", std::nullopt},
        {"1997-4-2", std::nullopt},
        {"1997O428", std::nullopt},
        {" 9970428", std::nullopt},
        {"+1970428", std::nullopt},
        {"\u0661\u0669\u0669\u0667\u0660\u0664\u0662\u0668", std::nullopt},  // Arabic digits
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseEightDigitDate(text), expected) << qPrintable(text);
        // isEightDigitDate must agree with whether parsing gives a date.
        EXPECT_EQ(isEightDigitDate(text), expected.has_value()) << qPrintable(text);
    }
}

TEST(EightDigitDate, FormatsWithLeadingZeros) {
    EXPECT_EQ(formatEightDigitDate(QDate(1997, 4, 8)), "19970408");
    // Year 987 is padded to four digits, and an invalid QDate gives empty text.
    EXPECT_EQ(formatEightDigitDate(QDate(987, 12, 31)), "09871231");
    EXPECT_EQ(formatEightDigitDate(QDate()), "");
}

TEST(EightDigitDate, ToEightDigitsAcceptsEmptyEightDigitsOrTheShortDatePattern) {
    struct Case {
        QString text;
        QString pattern;
        QString expected;
    };
    // Text in the pattern may leave out leading zeros and carry surrounding blanks, and both mm
    // and MM mean month. Anything else gives empty text, including eight digits or a date in the
    // pattern that name no real date.
    const Case cases[] = {
        {"", "mm/dd/yyyy", ""},
        {"19970428", "mm/dd/yyyy", "19970428"},
        {"04/28/1997", "mm/dd/yyyy", "19970428"},
        {"4/28/1997", "mm/dd/yyyy", "19970428"},
        {"  04/28/1997 ", "mm/dd/yyyy", "19970428"},
        {"28.04.1997", "dd.MM.yyyy", "19970428"},
        {"1997-04-28", "yyyy-mm-dd", "19970428"},
        {"Tuesday", "mm/dd/yyyy", ""},
        {"02/29/1997", "mm/dd/yyyy", ""},
        {"02/29/1996", "mm/dd/yyyy", "19960229"},
        {"28/04/1997", "mm/dd/yyyy", ""},
        {"04/28/1997x", "mm/dd/yyyy", ""},
        {"04-28-1997", "mm/dd/yyyy", ""},
        {"19970229", "mm/dd/yyyy", ""},
        {"        ", "mm/dd/yyyy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toEightDigits(c.text, c.pattern), c.expected)
            << qPrintable(c.text) << " in " << qPrintable(c.pattern);
}

TEST(EightDigitDate, DisplayDateFormatsInThePatternOrGivesEmpty) {
    struct Case {
        QString text;
        QString pattern;
        QString expected;
    };
    // Quoted text is copied literally and a doubled quote gives one quote mark. yy writes the last
    // two digits and single letters drop leading zeros, so 20050408 in M/d/yy is 4/8/05.
    const Case cases[] = {
        {"19970428", "mm/dd/yyyy", "04/28/1997"},
        {"19970408", "m/d/yy", "4/8/97"},
        {"20050408", "M/d/yy", "4/8/05"},
        {"19970428", "dd.MM.yyyy", "28.04.1997"},
        {"19970428", "yyyy-mm-dd", "1997-04-28"},
        {"19970428", "d 'de' mm 'de' yyyy", "28 de 04 de 1997"},
        {"19970428", "dd''mm''yyyy", "28'04'1997"},
        {"", "mm/dd/yyyy", ""},
        {"1997AP28", "mm/dd/yyyy", ""},
        {"19970229", "mm/dd/yyyy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayDate(c.text, c.pattern), c.expected)
            << qPrintable(c.text) << " in " << qPrintable(c.pattern);
}

// ---- short-date patterns ---------------------------------------------------

TEST(ShortDate, EveryDayRoundTripsThroughEachPattern) {
    // Patterns with and without leading zeros, with a quoted suffix, with trailing dots, and with
    // no separators at all.
    const QString patterns[] = {"mm/dd/yyyy",     "m/d/yyyy",      "dd.MM.yyyy", "yyyy-mm-dd",
                                "d.mm.yyyy 'г'.", "yyyy. mm. dd.", "ddmmyyyy"};
    for (const QString& pattern : patterns) {
        // The range crosses two year ends and includes 29 February 1996, so every month and both
        // one- and two-digit days are written and read back.
        for (QDate day(1995, 12, 25); day <= QDate(1997, 1, 5); day = day.addDays(1)) {
            const QString text = formatShortDate(day, pattern);
            ASSERT_EQ(parseShortDate(text, pattern, 2000), day)
                << qPrintable(text) << " in " << qPrintable(pattern);
        }
    }
}

TEST(ShortDate, TwoDigitYearsFallInTheHundredYearsAroundTheReferenceYear) {
    struct Case {
        QString text;
        int referenceYear;
        int expectedYear;
    };
    // With reference year 2025 two-digit years fall in 1975 to 2074, so 74 gives 2074 and 75 gives
    // 1975. With 1990 the range is 1940 to 2039. A single digit 5 gives 2005.
    const Case cases[] = {
        {"04/28/97", 2025, 1997}, {"01/01/30", 2025, 2030}, {"01/01/74", 2025, 2074},
        {"01/01/75", 2025, 1975}, {"01/01/40", 1990, 1940}, {"01/01/39", 1990, 2039},
        {"01/01/5", 2025, 2005},
    };
    for (const auto& c : cases) {
        const auto date = parseShortDate(c.text, u"mm/dd/yy", c.referenceYear);
        ASSERT_TRUE(date) << qPrintable(c.text);
        EXPECT_EQ(date->year(), c.expectedYear) << qPrintable(c.text) << " " << c.referenceYear;
    }
    // A four-digit year is taken as written, whatever the pattern says.
    EXPECT_EQ(parseShortDate(u"04/28/1897", u"mm/dd/yy", 2025), QDate(1897, 4, 28));
}

TEST(ShortDate, PatternWithoutDayMonthAndYearParsesNothing) {
    // Patterns missing a field, repeating one, empty, or made only of time letters are all
    // incomplete, and they parse nothing.
    for (const QString pattern : {"mm/yyyy", "dd/mm/dd/yyyy", "", "hh:nn"}) {
        EXPECT_FALSE(ShortDatePattern(pattern).isComplete()) << qPrintable(pattern);
        EXPECT_EQ(parseShortDate(u"04/28/1997", pattern, 2000), std::nullopt)
            << qPrintable(pattern);
    }
}

TEST(ShortDate, QtFormatsTranslateToSettingsStyleWithFourDigitYears) {
    // Qt's M becomes m, two-digit years become yyyy, and quoted text, doubled quotes included, is
    // copied through. Month or day names, or a missing field, give mm/dd/yyyy.
    const std::pair<QString, QString> cases[] = {
        {"M/d/yy", "m/d/yyyy"},
        {"dd.MM.yy", "dd.mm.yyyy"},
        {"dd/MM/yyyy", "dd/mm/yyyy"},
        {"yyyy/MM/dd", "yyyy/mm/dd"},
        {"yyyy. MM. dd.", "yyyy. mm. dd."},
        {"d.MM.yy 'г'.", "d.mm.yyyy 'г'."},
        {"'Day' d, M yyyy", "'Day' d, m yyyy"},
        {"d 'o''clock' M yyyy", "d 'o''clock' m yyyy"},
        // Month or day names, or fields missing: the default pattern.
        {"d MMM yyyy", "mm/dd/yyyy"},
        {"dddd, d MMMM yyyy", "mm/dd/yyyy"},
        {"MM/yyyy", "mm/dd/yyyy"},
        {"", "mm/dd/yyyy"},
    };
    for (const auto& [qtFormat, expected] : cases)
        EXPECT_EQ(shortDatePatternFromQtFormat(qtFormat), expected) << qPrintable(qtFormat);
}

TEST(ShortDate, TranslatedLocalePatternReadsWhatTheLocaleWrites) {
    const QDate day(1997, 4, 8);
    // Locales with different field orders, separators and suffixes.
    for (const char* name : {"en_US", "en_GB", "de_DE", "ja_JP", "bg_BG", "hu_HU", "ko_KR", "lt_LT",
                             "nl_NL", "pl_PL"}) {
        const QLocale locale(name);
        const QString pattern =
            shortDatePatternFromQtFormat(locale.dateFormat(QLocale::ShortFormat));
        const QString written = locale.toString(day, QLocale::ShortFormat);
        // Where a locale writes a two-digit year, reference year 2000 puts the years 1950 to 2049
        // in range, so 97 is read as 1997.
        EXPECT_EQ(parseShortDate(written, pattern, 2000), day)
            << name << ": " << qPrintable(written) << " in " << qPrintable(pattern);
    }
}

TEST(ShortDate, SystemPatternIsAlwaysUsable) {
    // Must hold whatever locale the test machine uses.
    EXPECT_TRUE(ShortDatePattern(systemShortDatePattern()).isComplete());
}

// ---- measurements ----------------------------------------------------------

TEST(Measure, ConvertsAtNinetySixPixelsPerInch) {
    // Rounds to the nearest pixel: 5 thousandths is 0.48 px and gives 0, while 6 is 0.576 px and
    // gives 1.
    const std::pair<int, int> thousandthsToPx[] = {{0, 0}, {1000, 96}, {500, 48},   {5, 0},
                                                   {6, 1}, {10, 1},    {2500, 240}, {-1000, -96}};
    for (const auto& [thousandths, pixels] : thousandthsToPx)
        EXPECT_EQ(thousandthsToPixels(thousandths, 96), pixels) << thousandths;

    // Here the fraction is dropped toward zero: 95 px is 989.58 thousandths and gives 989, and -1
    // px is -10.42 and gives -10.
    const std::pair<int, int> pxToThousandths[] = {{0, 0},  {96, 1000}, {48, 500},
                                                   {1, 10}, {95, 989},  {-1, -10}};
    for (const auto& [pixels, thousandths] : pxToThousandths)
        EXPECT_EQ(pixelsToThousandths(pixels, 96), thousandths) << pixels;

    EXPECT_DOUBLE_EQ(pixelsToInches(48, 96), 0.5);
    EXPECT_DOUBLE_EQ(pixelsToInches(-192, 96), -2.0);
    EXPECT_DOUBLE_EQ(pixelsToInches(1, 96), 1.0 / 96);
}

TEST(Measure, ExactQuotientsAreNotLostToRounding) {
    // 969 px at 120 ppi is exactly 8075 thousandths and back. A quotient that lands just under the
    // whole number must not be cut to one less.
    EXPECT_EQ(pixelsToThousandths(969, 120), 8075);
    EXPECT_EQ(thousandthsToPixels(8075, 120), 969);
}

TEST(Measure, PixelsSurviveTheRoundTripAndThousandthsStayWithinAPixel) {
    for (const double ppi : {96.0, 72.0, 120.0, 144.0}) {
        // At each of these resolutions, converting a pixel to thousandths and back must give the
        // same pixel.
        for (int pixels = -3000; pixels <= 3000; ++pixels)
            ASSERT_EQ(thousandthsToPixels(pixelsToThousandths(pixels, ppi), ppi), pixels)
                << pixels << " at " << ppi;
        for (int thousandths = -5000; thousandths <= 5000; ++thousandths) {
            const int back = pixelsToThousandths(thousandthsToPixels(thousandths, ppi), ppi);
            // The other way a value may move by less than one pixel's worth, 1000 / ppi
            // thousandths, which is under 10.42 at 96 ppi.
            ASSERT_LT(std::abs(back - thousandths), 1000 / ppi) << thousandths << " at " << ppi;
        }
    }
}

// ---- memo search -----------------------------------------------------------

TEST(MemoSearch, FindsTextInAnyLetterCase) {
    struct Case {
        QString memo;
        QString text;
        bool found;
    };
    // Letter case is ignored for non-ASCII letters too, so É matches é and SS matches ß.
    const Case cases[] = {
        {"Met at the fair in May", "FAIR", true},
        {"MET AT THE FAIR", "fair", true},
        {"Call after six", "six", true},
        {"Café crème", "CAFÉ", true},
        {"Straße", "STRASSE", true},
        {"Call after six", "seven", false},
        {"", "anything", false},
        // Nothing typed in must not match every record.
        {"Call after six", "", false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoContains(c.memo, c.text), c.found)
            << qPrintable(c.memo) << " / " << qPrintable(c.text);
}

TEST(MemoSearch, LooksOnlyAtTheFirst32767CharactersOfTheMemo) {
    const QString needle = "needle";
    // The needle ends exactly at character 32767 in the first memo and one character past it in
    // the second.
    const QString endsAtLimit = QString(32767 - needle.size(), u'x') + needle;
    const QString crossesLimit = QString(32767 - needle.size() + 1, u'x') + needle;
    EXPECT_TRUE(memoContains(endsAtLimit, needle));
    EXPECT_FALSE(memoContains(crossesLimit, needle));
}

TEST(MemoSearch, SearchesForTheFirst255CharactersOfTheText) {
    // Only "needle" plus the first 249 z's, 255 characters in all, are looked for. The first memo
    // holds them, and the second has one z too few.
    const QString text = "needle" + QString(300, u'z');
    EXPECT_TRUE(memoContains("a needle" + QString(249, u'z') + "!", text));
    EXPECT_FALSE(memoContains("a needle" + QString(248, u'z') + "!", text));
}

// ---- file copy -------------------------------------------------------------

QByteArray binaryContent() {
    // 12 KiB of varied bytes, larger than the 4096-byte file limit used below, with byte 100 set
    // to NUL so that a copy stopping at a NUL would show.
    QByteArray bytes;
    for (int i = 0; i < 12 * 1024; ++i) bytes.append(char((i * 37 + i / 256) & 0xff));
    bytes[100] = '\0';
    return bytes;
}

class FileCopy : public ::testing::Test {
protected:
    // Stops the test at once if the temporary directory could not be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lists every entry, hidden and system ones included, sorted by name, so a leftover temporary
    // of any name shows up.
    QStringList entries(const QString& subdirectory = ".") const {
        return QDir(path(subdirectory))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // lstat reads a link itself rather than its target, and the result is 0 when the name cannot
    // be read.
    ino_t inode(const QString& name) const {
        struct stat st {};
        return ::lstat(QFile::encodeName(path(name)).constData(), &st) == 0 ? st.st_ino : 0;
    }

    QTemporaryDir dir_;
};

TEST_F(FileCopy, CopiesBinaryContentByteForByte) {
    const QByteArray content = binaryContent();
    write("source.bin", content);
    QString error;
    ASSERT_TRUE(copyFile(path("source.bin"), path("copy.bin"), &error)) << qPrintable(error);
    EXPECT_EQ(read("copy.bin"), content);
    EXPECT_EQ(read("source.bin"), content);
    // Only the two files remain, so no temporary is left beside them.
    EXPECT_EQ(entries(), QStringList({"copy.bin", "source.bin"}));
}

TEST_F(FileCopy, ReplacesALongerDestinationCompletely) {
    write("source.txt", "short");
    // The longer old content must be cut off, not only overwritten at the start.
    write("dest.txt", QByteArray(5000, 'o'));
    ASSERT_TRUE(copyFile(path("source.txt"), path("dest.txt")));
    EXPECT_EQ(read("dest.txt"), "short");
}

TEST_F(FileCopy, CopiesAnEmptyFile) {
    write("empty", "");
    write("dest", "old");
    ASSERT_TRUE(copyFile(path("empty"), path("dest")));
    EXPECT_TRUE(QFileInfo::exists(path("dest")));
    EXPECT_EQ(read("dest"), "");
}

TEST_F(FileCopy, ReplacesADestinationLinkWithoutWritingItsTarget) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("elsewhere"));
    write("source.txt", "new");
    write("elsewhere/target.txt", "target");
    // dest.txt is a symbolic link to a file in another folder.
    ASSERT_TRUE(QFile::link(path("elsewhere/target.txt"), path("dest.txt")));

    ASSERT_TRUE(copyFile(path("source.txt"), path("dest.txt")));
    // The link is replaced by a regular file, the target keeps its text, and nothing new appears
    // beside it.
    EXPECT_FALSE(QFileInfo(path("dest.txt")).isSymLink());
    EXPECT_EQ(read("dest.txt"), "new");
    EXPECT_EQ(read("elsewhere/target.txt"), "target");
    EXPECT_EQ(entries("elsewhere"), QStringList({"target.txt"}));
}

TEST_F(FileCopy, FailsWithoutTouchingAnythingWhenBothNamesAreOneFile) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    const QByteArray content = binaryContent();
    struct Case {
        const char* what;
        std::function<QString()> otherName;
    };
    // Each lambda gives a second name for file.bin. The link cases make that name when they are
    // called, which is why they run inside the loop after file.bin is written.
    const Case cases[] = {
        {"same text", [&] { return path("file.bin"); }},
        {"./ spelling", [&] { return dir_.path() + "/./file.bin"; }},
        {".. spelling", [&] { return dir_.path() + "/sub/../file.bin"; }},
        {"symbolic link",
         [&] {
             QFile::link(path("file.bin"), path("link.bin"));
             return path("link.bin");
         }},
        {"hard link",
         [&] {
             ::link(QFile::encodeName(path("file.bin")).constData(),
                    QFile::encodeName(path("hard.bin")).constData());
             return path("hard.bin");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten each round so that a case which damaged the file cannot affect the next one.
        write("file.bin", content);
        const QString other = c.otherName();
        const QStringList before = entries();
        // The inode shows whether file.bin was replaced by a new file under the same name.
        const ino_t fileInode = inode("file.bin");

        QString error;
        EXPECT_FALSE(copyFile(path("file.bin"), other, &error));
        EXPECT_FALSE(error.isEmpty());
        // The refusal must hold with the names in either order.
        EXPECT_FALSE(copyFile(other, path("file.bin")));
        EXPECT_EQ(read("file.bin"), content);
        EXPECT_EQ(inode("file.bin"), fileInode);
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(FileCopy, FailsForAMissingSourceAndKeepsTheDestination) {
    write("dest.txt", "old");
    QString error;
    EXPECT_FALSE(copyFile(path("missing.txt"), path("dest.txt"), &error));
    // The message names the missing source.
    EXPECT_TRUE(error.contains("missing.txt")) << qPrintable(error);
    EXPECT_EQ(read("dest.txt"), "old");
    EXPECT_EQ(entries(), QStringList({"dest.txt"}));
}

TEST_F(FileCopy, RefusesAFolderAsSourceOrDestination) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    write("file.txt", "x");
    EXPECT_FALSE(copyFile(path("folder"), path("copy")));
    EXPECT_FALSE(copyFile(path("file.txt"), path("folder")));
    // A trailing slash still names the folder.
    EXPECT_FALSE(copyFile(path("file.txt"), path("folder") + "/"));
    EXPECT_EQ(entries(), QStringList({"file.txt", "folder"}));
    EXPECT_EQ(entries("folder"), QStringList());
}

// Runs `body` in a child process so limits and identities it changes stay
// there; returns the child's exit code, or -1 when it did not exit.
int runInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // _exit ends the child without running the exit handlers and stream flushes inherited from the
    // parent.
    if (pid == 0) ::_exit(body());
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Exit codes the child reports: cannotSetUp when the needed conditions can't be arranged, and
// copyFailedWithMessage for the outcome both tests expect.
constexpr int cannotSetUp = 77;
constexpr int copyFailedWithMessage = 0;

// Maps the copy outcome to an exit code, since the parent only sees that number: 1 for success, 2
// for a failure with no message, and copyFailedWithMessage for a failure with one.
int copyResultCode(const QString& source, const QString& destination) {
    QString error;
    if (copyFile(source, destination, &error)) return 1;
    return error.isEmpty() ? 2 : copyFailedWithMessage;
}

TEST_F(FileCopy, FailsIntoAnUnwritableFolderAndLeavesNoTemporary) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
    write("source.bin", binaryContent());
    // Root ignores permission bits, so the child gives up root first.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("source.bin")).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0555), 0);

    const int result = runInChild([&] {
        // Groups and the group id are dropped before the user id, because after setuid the process
        // can no longer change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return cannotSetUp;
        // If locked is still writable, the case can't be tested here.
        if (::access(QFile::encodeName(path("locked")).constData(), W_OK) == 0) return cannotSetUp;
        return copyResultCode(path("source.bin"), path("locked/copy.bin"));
    });
    ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
    // The skip comes after locked is made writable again, so the temporary directory can still be
    // removed.
    if (result == cannotSetUp) GTEST_SKIP() << "cannot make a folder unwritable here";

    EXPECT_EQ(result, copyFailedWithMessage);
    EXPECT_EQ(entries("locked"), QStringList());
}

TEST_F(FileCopy, WriteFailureMidwayKeepsTheOldDestinationAndNoTemporary) {
    write("source.bin", binaryContent());
    write("dest.bin", "old content");

    // A file size limit below the source's size makes a write stop part way.
    const int result = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored on the line above, going past the limit makes the write fail
        // instead of killing the child.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return cannotSetUp;
        return copyResultCode(path("source.bin"), path("dest.bin"));
    });
    if (result == cannotSetUp) GTEST_SKIP() << "cannot limit the file size here";

    EXPECT_EQ(result, copyFailedWithMessage);
    // The old destination is untouched and the folder holds only the two original files.
    EXPECT_EQ(read("dest.bin"), "old content");
    EXPECT_EQ(entries(), QStringList({"dest.bin", "source.bin"}));
}

}  // namespace
