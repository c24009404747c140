#include <gtest/gtest.h>

#include "layout/address_label.h"
#include "print/print_job.h"
#include "test_host.h"

namespace vm {
namespace {

MemoryRecord springfield() {
    MemoryRecord r = MemoryRecord::addressRecord();
    r.set("PREFIX", "Dr.");
    r.set("FNAME", "Ann");
    r.set("MIDDLE", "B");
    r.set("LNAME", "Lee");
    r.set("STREET", "12 Elm St");
    r.set("CITY", "Springfield");
    r.set("STATE", "IL");
    r.set("ZIP", "62701");
    r.set("PHONE", "555-0100");
    return r;
}

struct AddressCase {
    const char* name;
    std::function<void(MemoryRecord&, AddressLayoutSettings&)> setup;
    QStringList expected;
};

class AddressComposition : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressComposition, ComposesTheBlock) {
    MemoryRecord record = springfield();
    AddressLayoutSettings settings;
    GetParam().setup(record, settings);
    EXPECT_EQ(composeAddress(record, settings), GetParam().expected);
}

const auto zo = [](TZipFormatOptions o) { return int(o); };

INSTANTIATE_TEST_SUITE_P(
    Compositions, AddressComposition,
    ::testing::Values(
        AddressCase{"defaults",
                    [](MemoryRecord&, AddressLayoutSettings&) {},
                    {"Dr. Ann B. Lee ", "12 Elm St", "Springfield  IL 62701"}},
        AddressCase{"no_middle",
                    [](MemoryRecord& r, AddressLayoutSettings&) { r.set("MIDDLE", ""); },
                    {"Dr. Ann Lee ", "12 Elm St", "Springfield  IL 62701"}},
        AddressCase{"zip_before_city",
                    [](MemoryRecord&, AddressLayoutSettings& s) {
                        s.zipOptions = zo(TZipFormatOptions::zoBeforeCity);
                    },
                    {"Dr. Ann B. Lee ", "12 Elm St", "62701 Springfield IL "}},
        AddressCase{"zip_after_country",
                    [](MemoryRecord& r, AddressLayoutSettings& s) {
                        r.set("COUNTRY", "USA");
                        s.zipOptions = zo(TZipFormatOptions::zoAfterCountry);
                    },
                    {"Dr. Ann B. Lee ", "12 Elm St", "Springfield IL", "USA 62701"}},
        AddressCase{"zip_before_country",
                    [](MemoryRecord& r, AddressLayoutSettings& s) {
                        r.set("COUNTRY", "USA");
                        s.zipOptions = zo(TZipFormatOptions::zoBeforeCountry);
                    },
                    {"Dr. Ann B. Lee ", "12 Elm St", "Springfield IL", "62701 USA"}},
        AddressCase{"zip_with_country_but_no_country_line",
                    [](MemoryRecord&, AddressLayoutSettings& s) {
                        s.useCountry = false;
                        s.zipOptions = zo(TZipFormatOptions::zoAfterCountry);
                    },
                    {"Dr. Ann B. Lee ", "12 Elm St", "Springfield IL", "62701"}},
        AddressCase{"zip_alone_without_city_line",
                    [](MemoryRecord&, AddressLayoutSettings& s) { s.useCityState = false; },
                    {"Dr. Ann B. Lee ", "12 Elm St", "62701"}},
        AddressCase{"no_zip",
                    [](MemoryRecord&, AddressLayoutSettings& s) { s.useZip = false; },
                    {"Dr. Ann B. Lee ", "12 Elm St", "Springfield IL"}},
        AddressCase{"all_parts_upper_case",
                    [](MemoryRecord& r, AddressLayoutSettings& s) {
                        r.set("TITLE", "Director");
                        r.set("ORG", "Acme Corp");
                        r.set("STREET2", "Suite 4");
                        r.set("COUNTRY", "usa");
                        s.usePhone = true;
                        s.upperCase = true;
                    },
                    {"DR. ANN B. LEE ", "DIRECTOR", "ACME CORP", "12 ELM ST", "SUITE 4",
                     "SPRINGFIELD  IL 62701", "USA", "555-0100"}},
        AddressCase{"leading_blanks_removed_inner_kept",
                    [](MemoryRecord& r, AddressLayoutSettings&) {
                        r.set("PREFIX", "");
                        r.set("FNAME", "  Jo  Ann");
                        r.set("CITY", "  Fort Worth");
                    },
                    {"Jo  Ann B. Lee ", "12 Elm St", "Fort Worth  IL 62701"}},
        AddressCase{"empty_city_line_dropped",
                    [](MemoryRecord& r, AddressLayoutSettings&) {
                        r.set("CITY", "");
                        r.set("STATE", "");
                        r.set("ZIP", "");
                    },
                    {"Dr. Ann B. Lee ", "12 Elm St"}},
        AddressCase{"nothing_switched_on",
                    [](MemoryRecord&, AddressLayoutSettings& s) {
                        s = {false, false, false, false, false, false,
                             false, false, false, 0,     false};
                    },
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddressComposition, MissingFieldEndsTheBlockKeepingEarlierLines) {
    MemoryRecord record({{"PREFIX", "Prefix"},
                         {"FNAME", "First Name"},
                         {"MIDDLE", "Middle"},
                         {"LNAME", "Last Name"},
                         {"TITLE", "Title"}});
    record.set("FNAME", "Ann");
    record.set("LNAME", "Lee");
    record.set("TITLE", "Boss");
    EXPECT_EQ(composeAddress(record, {}), QStringList({"Ann Lee ", "Boss"}));
}

TEST(AddressLabel, ShowsAPlaceholderWhenFieldNamesAreShown) {
    MemoryRecord record = springfield();
    test::TestHost host;
    host.record = &record;
    host.showValues = false;
    TGDMultiLineAddressLabel label;
    label.setHost(&host);
    label.updateData();
    EXPECT_EQ(label.items(), QStringList({"[Address Label]"}));
    label.clearData();
    EXPECT_TRUE(label.items().isEmpty());
}

// A box sized for three lines must still print all eight lines of a full
// address: the city line is what the post office reads.
TEST(AddressLabel, PrintsEveryLineOfAnAddressLongerThanItsBox) {
    MemoryRecord record = springfield();
    record.set("TITLE", "Director of Purchasing");
    record.set("ORG", "Acme Corporation");
    record.set("STREET2", "Suite 400");
    test::TestHost host;
    host.record = &record;
    host.isPrinting = true;
    TGDMultiLineAddressLabel label;
    label.setHost(&host);
    label.setBounds(10, 10, 250, 48);  // three lines of 10 points at 96 ppi
    label.updateData();
    ASSERT_EQ(label.items().size(), 6);

    PrintJob job;
    label.printObject(job, 1.0, 1.0);
    const std::vector<QString> texts = job.page(1).texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts.back(), "Springfield  IL 62701");

    // The lines stay inside each other's bands: no two baselines closer than
    // the font's own height would allow overlap.
    double lastY = -1;
    for (const DrawOp& op : job.page(1).ops) {
        const auto* text = std::get_if<TextOp>(&op);
        if (!text) continue;
        ASSERT_TRUE(text->clip.has_value());
        EXPECT_GT(text->clip->height(), 0.1) << "clipped away: " << text->text.toStdString();
        if (lastY >= 0) {
            EXPECT_GT(text->at.y(), lastY + 0.1);
        }
        lastY = text->at.y();
    }
}

TEST(AddressLabel, ABoxThatFitsKeepsTheNormalLineSpacing) {
    MemoryRecord record = springfield();
    test::TestHost host;
    host.record = &record;
    host.isPrinting = true;
    TGDMultiLineAddressLabel label;
    label.setHost(&host);
    label.setBounds(0, 0, 250, 96);
    label.updateData();
    PrintJob job;
    label.printObject(job, 0, 0);
    std::vector<double> ys;
    for (const DrawOp& op : job.page(1).ops) {
        if (const auto* text = std::get_if<TextOp>(&op)) ys.push_back(text->at.y());
    }
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_NEAR(ys[1] - ys[0], 1.2 * 10 / 72.0, 1e-9);
}

}  // namespace
}  // namespace vm
