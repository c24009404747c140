#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "cli/cli_run.h"

namespace vm::cli {
namespace {

using test::Result;
using test::runCli;

struct CommandCase {
    std::vector<std::string> args;
    int status;
    std::string out;
};

class BarcodeCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(BarcodeCommand, PrintsBarsOrFails) {
    const Result r = runCli(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
    if (r.status != 0) {
        EXPECT_FALSE(r.err.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Postnet, BarcodeCommand,
    testing::Values(CommandCase{{"postnet", "12346", "--type", "5"},
                                0,
                                "123464\n"
                                "F"
                                "HHHFF"
                                "HHFHF"
                                "HHFFH"
                                "HFHHF"
                                "HFFHH"
                                "HFHHF"
                                "F\n"},
                    // Type 11 is the default: the delivery point 04 joins a 9-digit ZIP.
                    CommandCase{{"postnet", "45402-1235", "--address", "123 MAIN ST APT 4"},
                                0,
                                "454021235040\n"
                                "FHFHHFHFHFHHFHHFFFHHHHHFHFHHHFFHHFHFHHFFHHFHFHFFHHHHFHHFFFHHHF\n"},
                    CommandCase{{"postnet", "45402", "--address", "1 MAIN ST"},
                                0,
                                "454025\nFHFHHFHFHFHHFHHFFFHHHHHFHFHFHFHF\n"},
                    CommandCase{{"postnet", "A1234"}, 1, ""}, CommandCase{{"postnet"}, 1, ""},
                    CommandCase{{"postnet", "12345", "--type", "7"}, 1, ""},
                    CommandCase{{"postnet", "12345", "--address"}, 1, ""}));

// Bars from the worked examples published with the USPS-B-3200 standard.
INSTANTIATE_TEST_SUITE_P(
    Imb, BarcodeCommand,
    testing::Values(
        CommandCase{{"imb", "--tracking", "01234567094987654321"},
                    0,
                    "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT\n"},
        CommandCase{{"imb", "--routing", "01234567891", "--tracking", "01234567094987654321"},
                    0,
                    "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA\n"},
        CommandCase{{"imb"}, 1, ""}, CommandCase{{"imb", "--tracking"}, 1, ""},
        CommandCase{{"imb", "--tracking", "05234567094987654321"}, 1, ""},
        CommandCase{{"imb", "--tracking", "01234567094987654321", "--routing", "1234"}, 1, ""},
        CommandCase{{"imb", "--tracking", "01234567094987654321", "--zip", "12345"}, 1, ""},
        CommandCase{{"imb", "01234567094987654321"}, 1, ""}));

TEST(LayoutCommand, PrintsOneObjectPerLine) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("BIN00001.L");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // TGPLabel at (10, 20) sized 142 x 33 with caption "Hi", then a FIM C.
        const char bytes[] =
            "\x01TPF0\x08TGPLabel\x01X"
            "\x04Left\x02\x0A\x03Top\x02\x14\x05Width\x03\x8E\x00\x06Height\x02\x21"
            "\x07"
            "Caption\x06\x02Hi\x00\x00"
            "TPF0\x0CTGFIMBarCode\x00\x07"
            "FIMType\x07\x08"
            "fimTypeC\x00\x00"
            "\x00";
        f.write(bytes, sizeof bytes - 1);
    }
    const Result r = runCli({"layout", path.toStdString()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second, extra;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_EQ(first.rfind("TGPLabel 10 20 142 33 ", 0), 0u) << first;
    EXPECT_NE(first.find(" Caption=\"Hi\""), std::string::npos) << first;
    EXPECT_EQ(second.rfind("TGFIMBarCode 0 0 60 54 ", 0), 0u) << second;
    EXPECT_NE(second.find(" FIMType=fimTypeC"), std::string::npos) << second;

    // A damaged file is an error that names it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01TPF0\x08TGPLabel\x01X\x09Colour", 23);
    f.close();
    const Result bad = runCli({"layout", path.toStdString()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("BIN00001.L"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace vm::cli
