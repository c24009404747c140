// letters add, list and print: an RTF file from elsewhere stored as a
// letter, the letters as CSV, and the letter merged with each record to PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/cli_run.h"
#include "labels/address_table_fixture.h"
#include "print/pdf_probe.h"

namespace vm::cli {
namespace {

using test::runCli;

// As a word processor writes it: the merge field cut into two runs.
const char* const kRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440"
    "\\pard\\f0\\fs24 Dear {\\b [Fir}{\\b st]} [Last],\\par"
    "\\pard Caf\\'e9 [City]\\par}";

class LetterCommands : public testing::Test {
protected:
    void SetUp() override {
        QFile rtf(dir_.filePath("dues.rtf"));
        ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
        rtf.write(kRtf);
        rtf.close();
        auto address = vm::test::addressTable(dir_, {"Carter", "Adams", "Gone"});
        ASSERT_TRUE(address);
        for (const char* name : {"Carter", "Adams", "Gone"}) {
            address->go(vm::test::recordOf(*address, QLatin1String(name)));
            address->setString("FNAME", name[0] == 'C' ? "Ann" : "Bob");
            address->setString("CITY", "Springfield");
            address->setLogical(address->requireField("ISDEL"), name[0] == 'G');
            address->commit();
        }
        address_ = dir_.filePath("add0001.dbf").toStdString();
    }
    std::string sysdata() const { return dir_.path().toStdString(); }
    std::string pdf() const { return dir_.filePath("out.pdf").toStdString(); }

    QTemporaryDir dir_;
    std::string address_;
};

}  // namespace

TEST_F(LetterCommands, AnRtfFileBecomesALetterMergedForEachRecord) {
    if (!vm::test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler-utils missing";
    auto result = runCli({"letters", "add", "Dues", dir_.filePath("dues.rtf").toStdString(),
                          "--sysdata", sysdata()});
    ASSERT_EQ(result.status, 0) << result.err;
    result = runCli({"letters", "add", "Second, with a comma",
                     dir_.filePath("dues.rtf").toStdString(), "--sysdata", sysdata()});
    ASSERT_EQ(result.status, 0) << result.err;
    result = runCli({"letters", "list", "--sysdata", sysdata()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Description\r\nDues\r\n\"Second, with a comma\"\r\n");

    result = runCli({"letters", "print", address_, "--letter", "dues", "--order", "Last Name",
                     "--copies", "2", "--sysdata", sysdata(), "--pdf", pdf()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("2 letters on 4 pages"), std::string::npos) << result.err;
    const vm::test::PdfProbe probe(QString::fromStdString(pdf()));
    EXPECT_EQ(probe.info(QStringLiteral("Page size")), QStringLiteral("595.3 x 841.9 pts (A4)"));
    EXPECT_EQ(
        probe.pageTexts(),
        (QStringList{"Dear Bob Adams, Café Springfield", "Dear Bob Adams, Café Springfield",
                     "Dear Ann Carter, Café Springfield", "Dear Ann Carter, Café Springfield"}));
}

TEST_F(LetterCommands, RefusesWhatItCannotDo) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"letters"}, "letters needs list, add or print"},
        {{"letters", "add", "Only a description"},
         "letters add needs a description and an RTF file"},
        {{"letters", "add", "Dues", "/no/such.rtf", "--sysdata", sysdata()}, "cannot read"},
        {{"letters", "print", address_, "--letter", "Nobody", "--pdf", pdf(), "--sysdata",
          sysdata()},
         "no LETTER.DBF"},
        {{"letters", "print", address_, "--letter", "x", "--pdf", pdf(), "--copies", "0"},
         "--copies takes 1 to 999"},
        {{"letters", "list", "--letter", "x"}, "letters list does not take --letter"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 1) << message;
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    }
}

}  // namespace vm::cli
