#include "records/new_record.h"

#include <gtest/gtest.h>

#include <QDate>

#include "core/settings.h"
#include "core/test_support.h"

using namespace vm;

namespace {

TEST(NewRecordValues, CarriedCountryWinsOverTheDefault) {
    CarriedValues carried;
    carried.country = QStringLiteral("Canada");
    carried.city = QStringLiteral("Ottawa");
    struct Case {
        bool carryCountry;
        const char* carriedCountry;
        const char* expected;  // "" when no country is set
    };
    const Case cases[] = {{true, "Canada", "Canada"}, {true, "", "USA"}, {false, "Canada", "USA"}};
    for (const Case& c : cases) {
        AddingPreferences p;
        p.carryCountry = c.carryCountry;
        p.defaultCountry = QStringLiteral("USA");
        carried.country = QString::fromLatin1(c.carriedCountry);
        const auto values = newRecordValues(p, carried, QDate(2024, 1, 31));
        QString country;
        for (const auto& [field, value] : values) {
            if (field == QStringLiteral("COUNTRY")) country = value;
            // Nothing is carried that was not asked for.
            EXPECT_NE(QStringLiteral("CITY"), field);
        }
        EXPECT_EQ(QString::fromLatin1(c.expected), country) << c.carriedCountry;
    }
}

TEST(NewRecordValues, CarriesWhatIsChosenAndPlugsTheDate) {
    CarriedValues carried{QStringLiteral("Org"),  QStringLiteral("City"),
                          QStringLiteral("ST"),   QStringLiteral("12345"),
                          QStringLiteral(""),     QStringLiteral("1 Main St"),
                          QStringLiteral("Apt 2")};
    AddingPreferences p;
    p.carryOrg = p.carryCity = p.carryState = p.carryZip = p.carrySA1 = p.carrySA2 = true;
    p.plugDate = true;
    const auto values = newRecordValues(p, carried, QDate(2024, 1, 31));
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("ZIP"), QStringLiteral("12345")},
        {QStringLiteral("CITY"), QStringLiteral("City")},
        {QStringLiteral("STATE"), QStringLiteral("ST")},
        {QStringLiteral("STREET"), QStringLiteral("1 Main St")},
        {QStringLiteral("STREET2"), QStringLiteral("Apt 2")},
        {QStringLiteral("DATE"), QStringLiteral("20240131")},
        {QStringLiteral("ORG"), QStringLiteral("Org")}};
    EXPECT_EQ(expected, values);
}

}  // namespace
