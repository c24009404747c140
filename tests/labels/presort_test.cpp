// The bulk-mail presort: 5-digit, 3-digit and ADC groups with their
// thresholds, the file, and records that cannot be sorted kept under
// "** Unknown".
#include "labels/presort.h"

#include <gtest/gtest.h>

#include <set>

using namespace vm;

namespace {

// Records with these ZIPs, numbered from 1 in the order given.
std::vector<PresortRecord> records(const std::vector<std::pair<const char*, int>>& zips) {
    std::vector<PresortRecord> out;
    for (const auto& [zip, count] : zips) {
        for (int i = 0; i < count; ++i)
            out.push_back({std::uint32_t(out.size() + 1), QLatin1String(zip)});
    }
    return out;
}

QString fileOf(const std::vector<std::pair<const char*, int>>& zips) {
    return QString::fromLatin1(presortFileText(planPresort(records(zips)).groups));
}

}  // namespace

TEST(Presort, GroupsFollowTheThresholds) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, int>> zips;
        const char* file;
    } cases[] = {
        {"ten make a 5-digit group",
         {{"12345", 10}, {"12346", 3}},
         "** 5-digit 12345\r\n12345\r\n** ADC ALBANY NY 120\r\n12346\r\n"},
        {"twelve under one prefix make a 3-digit group",
         {{"12303", 4}, {"12301", 4}, {"12302", 4}},
         "** 3-digit 123\r\n12301\r\n12302\r\n12303\r\n"},
        {"nine are too few",
         {{"12301", 5}, {"12302", 4}},
         "** ADC ALBANY NY 120\r\n12301\r\n12302\r\n"},
        {"a prefix in no row", {{"00012", 2}}, "** Unknown\r\n00012\r\n"},
        {"ZIP+4 counts under its first five",
         {{"12345-6789", 6}, {"12345", 4}},
         "** 5-digit 12345\r\n12345\r\n"},
        {"whole prefixes only", {{"1 134", 1}}, "** Unknown\r\n1 134\r\n"},
        {"nothing to sort", {}, ""},
        {"rows in table order, keys in ascending order",
         {{"99901", 1}, {"12099", 1}, {"87001", 1}, {"12001", 1}},
         "** ADC ALBANY NY 120\r\n12001\r\n12099\r\n** ADC ALBUQUERQUE NM 870\r\n87001\r\n"
         "** ADC SEATTLE WA 980\r\n99901\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(QString::fromLatin1(c.file), fileOf(c.zips)) << c.what;
}

TEST(Presort, RecordsThatCannotBeSortedPrintLastUnderUnknown) {
    const std::vector<PresortRecord> input = {{1, "12345-0002"}, {2, " 1234"}, {3, "K1A 0B1"},
                                              {4, "12345-0001"}, {5, ""},      {6, "00011"}};
    const PresortPlan plan = planPresort(input);
    std::vector<std::string> steps;
    for (const PresortStep& s : plan.steps) {
        steps.push_back(s.heading.isEmpty() ? std::to_string(s.recNo) : s.heading.toStdString());
    }
    EXPECT_EQ((std::vector<std::string>{"** ADC ALBANY NY 120", "4", "1", "** Unknown", "6", "5",
                                        "2", "3"}),
              steps);
    EXPECT_EQ(4, plan.unknownRecords);
    EXPECT_TRUE(sortableZipKey(QStringLiteral("12345-6789")));
    EXPECT_FALSE(sortableZipKey(QStringLiteral("A2345")));
}

TEST(Presort, AdcTableHoldsEveryPrefixOnce) {
    const std::vector<AdcRow>& rows = adcTable();
    ASSERT_EQ(96u, rows.size());
    std::set<QString> prefixes;
    int total = 0;
    for (const AdcRow& row : rows) {
        for (const QString& p : QString::fromLatin1(row.prefixes).split(QLatin1Char(' '))) {
            EXPECT_EQ(3, p.size()) << row.label;
            prefixes.insert(p);
            ++total;
        }
    }
    EXPECT_EQ(930, total);
    EXPECT_EQ(930u, prefixes.size());
    EXPECT_STREQ("FARGO ND  580", rows[25].label);
    EXPECT_STREQ("WILMINGTON DE 197", rows[95].label);
    EXPECT_STREQ("490 491 492 493 494 496 497 495", rows[27].prefixes);
}
