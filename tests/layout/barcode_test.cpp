#include "layout/barcode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace vm::layout {
namespace {

using Type = TPostNetBarCodeType;

struct CodeCase {
    const char* zip;
    const char* address;
    Type type;
    const char* expected;  // digits with check digit; "" for no barcode
};

class PostNetCode : public testing::TestWithParam<CodeCase> {};

TEST_P(PostNetCode, DigitsWithCheckDigit) {
    const CodeCase& c = GetParam();
    const std::optional<std::string> code = postnet::codeDigits(c.zip, c.address, c.type);
    EXPECT_EQ(code.value_or(""), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PostNetCode,
    testing::Values(
        // Digit sum 16: check digit 4.
        CodeCase{"12346", "", Type::pnbc5Digit, "123464"},
        // Hyphen dropped, digit sum 26: check digit 4.
        CodeCase{"45402-1235", "", Type::pnbc9Digit, "4540212354"},
        // Only the first five digits of a 9-digit ZIP.
        CodeCase{"123456789", "", Type::pnbc5Digit, "123455"},
        CodeCase{"45402-1235", "123 MAIN ST APT 4", Type::pnbc11Digit, "454021235040"},
        CodeCase{"A1234", "", Type::pnbc9Digit, ""}, CodeCase{"", "", Type::pnbc11Digit, ""},
        // A 5-digit ZIP keeps its 5-digit code under every type.
        CodeCase{"45402", "123 MAIN ST", Type::pnbc11Digit, "454025"},
        CodeCase{"45402", "", Type::pnbc9Digit, "454025"},
        // Blanks around the ZIP are trimmed.
        CodeCase{"  45402  ", "", Type::pnbc5Digit, "454025"},
        CodeCase{"454021235 ", "", Type::pnbc9Digit, "4540212354"},
        // Anything but 5, 9 or 5-4 digits gives no barcode.
        CodeCase{"4540", "", Type::pnbc5Digit, ""}, CodeCase{"454021", "", Type::pnbc5Digit, ""},
        CodeCase{"45402-123", "", Type::pnbc9Digit, ""},
        CodeCase{"45402-12345", "", Type::pnbc9Digit, ""},
        CodeCase{"4540212345", "", Type::pnbc9Digit, ""},
        CodeCase{"45402 1235", "", Type::pnbc9Digit, ""},
        CodeCase{"4540-21235", "", Type::pnbc9Digit, ""},
        CodeCase{"45402-", "", Type::pnbc9Digit, ""}, CodeCase{"45402A", "", Type::pnbc5Digit, ""},
        CodeCase{"99999-9999x", "", Type::pnbc9Digit, ""}));

struct DeliveryCase {
    const char* address;
    const char* digits;
};

class DeliveryPoint : public testing::TestWithParam<DeliveryCase> {};

TEST_P(DeliveryPoint, FromStreetAddress) {
    EXPECT_EQ(postnet::deliveryPointDigits(GetParam().address), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DeliveryPoint,
    testing::Values(DeliveryCase{"123 MAIN ST APT 4", "04"},  // the unit number wins
                    DeliveryCase{"12 1/2 ELM", "12"},         // a fraction is skipped
                    DeliveryCase{"123 42ND ST", "23"},        // an ordinal is skipped
                    DeliveryCase{"PSC 1 BOX 2 APO", "99"}, DeliveryCase{"HC 4 FPO AE", "99"},
                    DeliveryCase{"psc 1 box 2 apo", "99"}, DeliveryCase{"MAIN STREET", "99"},
                    DeliveryCase{"", "99"}, DeliveryCase{"1234 ELM", "34"},
                    DeliveryCase{"7 ELM", "07"}, DeliveryCase{"APT #4", "04"},
                    DeliveryCase{"1 1ST AVE", "01"},
                    // APO and FPO only as whole words.
                    DeliveryCase{"318 APOLLO ST", "18"}, DeliveryCase{"55 CAPO DR", "55"},
                    DeliveryCase{"9 FPOX RD", "09"}));

TEST(PostNetBars, CountAndFramePerCodeLength) {
    for (const auto& [digits, count] : std::vector<std::pair<std::string, std::size_t>>{
             {"123455", 32}, {"4540212354", 52}, {"454021235040", 62}}) {
        const std::vector<Bar> b = postnet::bars(digits);
        EXPECT_EQ(b.size(), count) << digits;
        EXPECT_EQ(b.front(), Bar::Full);
        EXPECT_EQ(b.back(), Bar::Full);
    }
    // Every digit has two full and three half bars.
    EXPECT_EQ(postnet::barLetters(postnet::bars("0123456789")),
              "F"
              "FFHHH"
              "HHHFF"
              "HHFHF"
              "HHFFH"
              "HFHHF"
              "HFHFH"
              "HFFHH"
              "FHHHF"
              "FHHFH"
              "FHFHH"
              "F");
}

TEST(PostNetBars, RectanglesInInches) {
    const std::vector<BarRect> r = postnet::barRects(postnet::bars("123455"), 1.0, 2.0);
    ASSERT_EQ(r.size(), 32u);
    // Frame bar (full), then the first bar of "1", a half bar.
    EXPECT_DOUBLE_EQ(r[0].left, 1.0);
    EXPECT_DOUBLE_EQ(r[0].top, 2.0);
    EXPECT_DOUBLE_EQ(r[0].right, 1.015);
    EXPECT_DOUBLE_EQ(r[0].bottom, 2.125);
    EXPECT_DOUBLE_EQ(r[1].left, 1.046);
    EXPECT_DOUBLE_EQ(r[1].top, 2.070);
    EXPECT_DOUBLE_EQ(r[1].bottom, 2.125);
    EXPECT_DOUBLE_EQ(r[31].left, 1.0 + 31 * 0.046);
    EXPECT_DOUBLE_EQ(postnet::codeWidth(32), 31 * 0.046 + 0.015);
}

TEST(FimBars, PositionsPerType) {
    using F = TFIMBarCodeType;
    EXPECT_EQ(fim::barPositions(F::fimTypeA), (std::vector<int>{1, 3, 9, 15, 17}));
    EXPECT_EQ(fim::barPositions(F::fimTypeB), (std::vector<int>{1, 5, 7, 11, 13, 17}));
    EXPECT_EQ(fim::barPositions(F::fimTypeC), (std::vector<int>{1, 3, 7, 11, 15, 17}));
    EXPECT_EQ(fim::barPositions(F::fimTypeD), (std::vector<int>{1, 3, 5, 9, 13, 15, 17}));
    const std::vector<BarRect> c = fim::barRects(F::fimTypeC, 0.5, 0.25);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_DOUBLE_EQ(c[2].left, 0.5 + 6.0 / 32);
    EXPECT_DOUBLE_EQ(c[2].right, 0.5 + 7.0 / 32);
    EXPECT_DOUBLE_EQ(c[2].top, 0.25);
    EXPECT_DOUBLE_EQ(c[2].bottom, 0.25 + 0.5625);
}

struct ImbCase {
    const char* tracking;
    const char* routing;
    const char* bars;  // "" for no barcode
};

class ImbEncode : public testing::TestWithParam<ImbCase> {};

TEST_P(ImbEncode, BarsOrNothing) {
    const ImbCase& c = GetParam();
    EXPECT_EQ(imb::encode(c.tracking, c.routing).value_or(""), c.bars);
}

// The worked examples published with the USPS-B-3200 standard.
INSTANTIATE_TEST_SUITE_P(
    ImbPublished, ImbEncode,
    testing::Values(ImbCase{"01234567094987654321", "",
                            "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
                    ImbCase{"01234567094987654321", "01234",
                            "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
                    ImbCase{"01234567094987654321", "012345678",
                            "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
                    ImbCase{"01234567094987654321", "01234567891",
                            "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"}));

INSTANTIATE_TEST_SUITE_P(
    ImbInvalid, ImbEncode,
    testing::Values(
        ImbCase{"0123456709498765432", "", ""},                        // 19 digits
        ImbCase{"012345670949876543210", "", ""},                      // 21 digits
        ImbCase{"", "", ""}, ImbCase{"05234567094987654321", "", ""},  // second ID digit above 4
        ImbCase{"09234567094987654321", "", ""}, ImbCase{"0123456709498765432A", "", ""},
        ImbCase{"01234567094987654321", "0123", ""}, ImbCase{"01234567094987654321", "012345", ""},
        ImbCase{"01234567094987654321", "0123456789", ""},
        ImbCase{"01234567094987654321", "012345678912", ""},
        ImbCase{"01234567094987654321", "0123-", ""},
        ImbCase{"01234567094987654321", "01234-5678", ""}, ImbCase{"01234 67094987654321", "", ""},
        ImbCase{"01234567094987654321", " 1234", ""}));

struct TrackingCase {
    const char* barcodeId;
    const char* serviceType;
    const char* mailerId;
    const char* serial;
    imb::TrackingProblem problem;
    const char* tracking;  // "" for none
};

class ImbTracking : public testing::TestWithParam<TrackingCase> {};

TEST_P(ImbTracking, FieldsMakeTwentyDigitsOrNameTheirProblem) {
    const TrackingCase& c = GetParam();
    EXPECT_EQ(imb::checkTracking(c.barcodeId, c.serviceType, c.mailerId, c.serial), c.problem);
    EXPECT_EQ(imb::trackingCode(c.barcodeId, c.serviceType, c.mailerId, c.serial).value_or(""),
              c.tracking);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ImbTracking,
    testing::Values(
        TrackingCase{"01", "234", "567094", "987654321", imb::TrackingProblem::None,
                     "01234567094987654321"},
        TrackingCase{"01", "234", "567094", "7", imb::TrackingProblem::None,
                     "01234567094000000007"},
        TrackingCase{"14", "234", "567094123", "654321", imb::TrackingProblem::None,
                     "14234567094123654321"},
        TrackingCase{"14", "234", "567094123", "0", imb::TrackingProblem::None,
                     "14234567094123000000"},
        TrackingCase{"15", "234", "567094", "1", imb::TrackingProblem::BarcodeId, ""},
        TrackingCase{"1", "234", "567094", "1", imb::TrackingProblem::BarcodeId, ""},
        TrackingCase{"01", "2345", "567094", "1", imb::TrackingProblem::ServiceType, ""},
        TrackingCase{"01", "2a4", "567094", "1", imb::TrackingProblem::ServiceType, ""},
        TrackingCase{"01", "234", "5670941", "1", imb::TrackingProblem::MailerId, ""},
        TrackingCase{"01", "234", "56709x", "1", imb::TrackingProblem::MailerId, ""},
        TrackingCase{"01", "234", "567094", "1234567890", imb::TrackingProblem::Serial, ""},
        TrackingCase{"01", "234", "567094123", "1234567", imb::TrackingProblem::Serial, ""},
        TrackingCase{"01", "234", "567094", "-1", imb::TrackingProblem::Serial, ""},
        TrackingCase{"01", "234", "567094", "", imb::TrackingProblem::Serial, ""}));

TEST(ImbRouting, IsTheDeliveryPointZipOrNoneForAnEmptyZip) {
    const struct {
        const char* zip;
        const char* street;
        std::optional<std::string> routing;
    } cases[] = {{"", "12 ELM ST", ""},
                 {"  ", "12 ELM ST", ""},
                 {"45402", "12 ELM ST", "45402"},
                 {"45402-1235", "", "45402123599"},
                 {"454021235", "123 MAIN ST APT 4", "45402123504"},
                 {"4540", "12 ELM ST", std::nullopt},
                 {"45402-12", "", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(imb::routingCode(c.zip, c.street), c.routing) << c.zip;
        // The POSTNET code of the same address carries the same digits.
        const auto postnet = postnet::codeDigits(c.zip, c.street, TPostNetBarCodeType::pnbc11Digit);
        if (c.routing && !c.routing->empty())
            EXPECT_EQ(postnet->substr(0, c.routing->size()), *c.routing);
    }
}

TEST(ImbBars, AreCentredOnTheTrackerInTheMiddleOfTheFullBar) {
    const std::vector<BarRect> r = imb::barRects("FADT", 1.0, 2.0);
    ASSERT_EQ(r.size(), 4u);
    const double middle = 2.0 + imb::kFullBarHeight / 2;
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_DOUBLE_EQ(r[i].left, 1.0 + double(i) * imb::kBarPitch);
        EXPECT_NEAR(r[i].right - r[i].left, imb::kBarWidth, 1e-12);
    }
    EXPECT_NEAR(r[0].top, 2.0, 1e-12);
    EXPECT_NEAR(r[0].bottom, 2.0 + imb::kFullBarHeight, 1e-12);
    EXPECT_NEAR(r[1].top, 2.0, 1e-12);  // an ascender reaches the full bar's top
    EXPECT_NEAR(r[1].bottom, middle + imb::kTrackerHeight / 2, 1e-12);
    EXPECT_NEAR(r[2].top, middle - imb::kTrackerHeight / 2, 1e-12);
    EXPECT_NEAR(r[2].bottom, 2.0 + imb::kFullBarHeight, 1e-12);
    EXPECT_NEAR(r[3].top, middle - imb::kTrackerHeight / 2, 1e-12);
    EXPECT_NEAR(r[3].bottom, middle + imb::kTrackerHeight / 2, 1e-12);
    EXPECT_NEAR(r[1].bottom - r[1].top, imb::kAscenderHeight, 1e-12);
    EXPECT_NEAR(r[2].bottom - r[2].top, imb::kAscenderHeight, 1e-12);
    EXPECT_DOUBLE_EQ(imb::codeWidth(), 64 * imb::kBarPitch + imb::kBarWidth);
}

// zint as an independent reference. Its --dump prints each symbol's rows as
// hexadecimal modules: a bar is one module followed by a blank one.
class ZintReference : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("zint --version >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "zint is not installed";
        }
    }

    // The rows zint dumps for each line of `inputs`, in one batch run.
    std::vector<std::string> dumpRows(const char* symbology,
                                      const std::vector<std::string>& inputs) {
        // One name per process: tests run side by side, and under the address
        // sanitizer their fixtures may well sit at the same address.
        const std::filesystem::path list =
            std::filesystem::temp_directory_path() /
            ("vm-zint-" + std::to_string(::getpid()) + "-" + symbology + ".txt");
        {
            std::ofstream out(list);
            for (const std::string& line : inputs) out << line << "\n";
        }
        const std::string command = std::string("zint -b ") + symbology + " --batch --dump -i " +
                                    list.string() + " 2>/dev/null";
        std::vector<std::string> rows;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            std::string row;
            for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
                if (ch == '\n') {
                    rows.push_back(row);
                    row.clear();
                } else if (ch != ' ') {
                    row.push_back(static_cast<char>(ch));
                }
            }
            ::pclose(pipe);
        }
        std::filesystem::remove(list);
        return rows;
    }

    // The module at `index` of a dumped row.
    static bool module(const std::string& hexRow, std::size_t index) {
        const std::size_t nibble = index / 4;
        if (nibble >= hexRow.size()) return false;
        const int value = std::stoi(hexRow.substr(nibble, 1), nullptr, 16);
        return (value >> (3 - index % 4)) & 1;
    }
};

TEST_F(ZintReference, PostNetBarsMatchForRandomZips) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> house(1, 99999);
    std::vector<std::string> zintInputs;
    std::vector<std::string> ours;
    const Type types[] = {Type::pnbc5Digit, Type::pnbc9Digit, Type::pnbc11Digit};
    for (int i = 0; i < 3000; ++i) {
        std::string zip;
        for (int d = 0; d < 9; ++d) zip.push_back(static_cast<char>('0' + digit(random)));
        if (i % 4 == 0) zip.insert(5, "-");
        const std::string address = std::to_string(house(random)) + " MAIN ST";
        const Type type = types[i % 3];
        const std::optional<std::string> code = postnet::codeDigits(zip, address, type);
        ASSERT_TRUE(code) << zip;
        zintInputs.push_back(code->substr(0, code->size() - 1));  // zint adds its check digit
        ours.push_back(postnet::barLetters(postnet::bars(*code)));
    }
    const std::vector<std::string> rows = dumpRows("POSTNET", zintInputs);
    ASSERT_EQ(rows.size(), 2 * ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Top row: full bars only; bottom row: every bar.
        const std::string& top = rows[2 * i];
        const std::string& bottom = rows[2 * i + 1];
        std::string theirs;
        for (std::size_t bar = 0; 2 * bar < bottom.size() * 4; ++bar) {
            if (!module(bottom, 2 * bar)) break;
            theirs.push_back(module(top, 2 * bar) ? 'F' : 'H');
        }
        ASSERT_EQ(ours[i], theirs) << "input " << zintInputs[i];
    }
}

TEST_F(ZintReference, FimBarsMatch) {
    const std::vector<std::string> rows = dumpRows("FIM", {"A", "B", "C", "D"});
    ASSERT_EQ(rows.size(), 4u);
    const char letters[] = "ABCD";
    for (std::size_t i = 0; i < 4; ++i) {
        std::string theirs;
        for (std::size_t k = 0; k < fim::kPositions; ++k) {
            theirs.push_back(module(rows[i], k) ? '1' : '0');
        }
        EXPECT_EQ(fim::pattern(*fim::typeFromLetter(letters[i])), theirs) << letters[i];
    }
}

class ImbZint : public ZintReference {};

TEST_F(ImbZint, BarsMatchForRandomCodes) {
    std::mt19937 random(20260314);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> idDigit(0, 4);
    const std::size_t routingLengths[] = {0, 5, 9, 11};
    std::vector<std::string> zintInputs;
    std::vector<std::string> ours;
    auto digits = [&](std::size_t n) {
        std::string s;
        for (std::size_t d = 0; d < n; ++d) s.push_back(static_cast<char>('0' + digit(random)));
        return s;
    };
    for (int i = 0; i < 4000; ++i) {
        std::string tracking = digits(20);
        tracking[1] = static_cast<char>('0' + idDigit(random));
        // Now and then the extremes of each field.
        if (i % 50 == 1) tracking = "04999999999999999999";
        if (i % 50 == 2) tracking = "00000000000000000000";
        const std::size_t length = routingLengths[i % 4];
        std::string routing = digits(length);
        if (i % 50 == 1) routing.assign(length, '9');
        if (i % 50 == 2) routing.assign(length, '0');
        const std::optional<std::string> bars = imb::encode(tracking, routing);
        ASSERT_TRUE(bars) << tracking << "-" << routing;
        ASSERT_EQ(bars->size(), static_cast<std::size_t>(imb::kBarCount));
        zintInputs.push_back(routing.empty() ? tracking : tracking + "-" + routing);
        ours.push_back(*bars);
    }
    const std::vector<std::string> rows = dumpRows("USPS_IMAIL", zintInputs);
    ASSERT_EQ(rows.size(), 3 * ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Rows: ascenders, trackers, descenders; a bar is every other module.
        const std::string& top = rows[3 * i];
        const std::string& bottom = rows[3 * i + 2];
        std::string theirs;
        for (std::size_t bar = 0; bar < static_cast<std::size_t>(imb::kBarCount); ++bar) {
            const bool up = module(top, 2 * bar);
            const bool down = module(bottom, 2 * bar);
            theirs.push_back(up ? (down ? 'F' : 'A') : (down ? 'D' : 'T'));
        }
        ASSERT_EQ(ours[i], theirs) << "input " << zintInputs[i];
    }
}

}  // namespace
}  // namespace vm::layout
