#include <QStringList>

#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/test_support.h"
#include "filter_address_file.h"
#include "filters/filter_query.h"
#include "xbase/table.h"

namespace vm {
namespace {

using enum FilterBox;
using test::FilterAddressFile;

// Q in the expected texts stands for the double quote.
QString q(QString text) {
    return text.replace(QLatin1Char('Q'), QLatin1Char('"'));
}

struct ExpressionCase {
    const char* name;
    std::vector<std::pair<FilterBox, QString>> boxes;
    bool tagged, reverse;
    QString expected;  // Q for the double quote
};

TEST(FilterExpression, BuildsTheConditionsOfTheBoxes) {
    const ExpressionCase cases[] = {
        {"alternatives",
         {{Last, "JONES;BROWN"}},
         false,
         false,
         "((UPPER(LNAME)=QJONESQ).or.(UPPER(LNAME)=QBROWNQ))"},
        {"contains", {{Codes, "$C"}}, false, false, "QCQ$UPPER(CODES)"},
        {"at least", {{Date, ">=19970101"}}, false, false, "UPPER(DATE)>=Q19970101Q"},
        {"greater, at most, less",
         {{Zip, ">4"}, {Phone, "<=5"}, {Fax, "<6"}},
         false,
         false,
         "UPPER(ZIP)>Q4Q and UPPER(PHONE)<=Q5Q and UPPER(FAX)<Q6Q"},
        {"city and state", {{City, "VI"}}, false, false, "UPPER(CITY+STATE)=QVIQ"},
        {"two boxes, in capitals",
         {{Last, "jo"}, {First, "a"}},
         false,
         false,
         "UPPER(LNAME)=QJOQ and UPPER(FNAME)=QAQ"},
        {"all of", {{Codes, "$A+$B"}}, false, false, "((QAQ$UPPER(CODES)).and.(QBQ$UPPER(CODES)))"},
        {"but not",
         {{Codes, "$A^$B"}},
         false,
         false,
         "((QAQ$UPPER(CODES)).and..not.(QBQ$UPPER(CODES)))"},
        {"^ binds tighter than +",
         {{Codes, "A^B+C"}},
         false,
         false,
         "((((UPPER(CODES)=QAQ).and..not.(UPPER(CODES)=QBQ))).and.(UPPER(CODES)=QCQ))"},
        {"blank after the semicolon stays",
         {{Last, "BROWN; JONES"}},
         false,
         false,
         "((UPPER(LNAME)=QBROWNQ).or.(UPPER(LNAME)=Q JONESQ))"},
        {"trailing semicolon",
         {{Codes, "A;"}},
         false,
         false,
         "((UPPER(CODES)=QAQ).or.(UPPER(CODES)=QQ))"},
        {"blank box left out", {{Last, "   "}, {Org, " X"}}, false, false, "UPPER(ORG)=Q XQ"},
        {"last four boxes in build order",
         {{Codes, "C"}, {Date, "D"}, {User2, "U"}},
         false,
         false,
         "UPPER(USER2)=QUQ and UPPER(DATE)=QDQ and UPPER(CODES)=QCQ"},
        {"tagged", {{Last, "A"}}, true, false, "UPPER(LNAME)=QAQ and (UPPER(TAG)=Q3ABQ)"},
        {"tagged reversed", {}, true, true, "(!((UPPER(TAG)=Q3ABQ)))"},
        {"reverse alone", {}, false, true, ""},
        {"nothing", {}, false, false, ""},
    };
    for (const ExpressionCase& c : cases) {
        FilterQuery query;
        for (const auto& [box, text] : c.boxes) query[box] = text;
        query.tagged = c.tagged;
        query.reverse = c.reverse;
        const std::optional<QString> built = buildFilterExpression(query, QStringLiteral("3AB"));
        ASSERT_TRUE(built.has_value()) << c.name;
        EXPECT_EQ(*built, q(c.expected)) << c.name;
    }
}

TEST(FilterExpression, ValuesAfterAnOperatorStopAtNinetyNineCharacters) {
    FilterQuery query;
    query[Last] = QStringLiteral(">") + QString(120, QLatin1Char('A'));
    EXPECT_EQ(*buildFilterExpression(query, {}),
              QStringLiteral("UPPER(LNAME)>\"") + QString(99, QLatin1Char('A')) + "\"");
}

TEST(FilterExpression, QuotesEachValueWithADelimiterItLacks) {
    FilterQuery query;
    query[Last] = QStringLiteral("o\"brien;o'hara");
    EXPECT_EQ(*buildFilterExpression(query, {}),
              QStringLiteral("((UPPER(LNAME)='O\"BRIEN').or.(UPPER(LNAME)=\"O'HARA\"))"));
    query[Last] = QStringLiteral("$a'b\"c");
    EXPECT_EQ(*buildFilterExpression(query, {}), QStringLiteral("[A'B\"C]$UPPER(LNAME)"));
    query[Last] = QStringLiteral("$a'b\"c]");
    EXPECT_FALSE(buildFilterExpression(query, {}).has_value());
}

TEST(FilterExpression, EngineQueryAlwaysHidesDeletedRecords) {
    EXPECT_EQ(engineQuery({}), QStringLiteral("!ISDEL"));
    EXPECT_EQ(engineQuery(QStringLiteral("X")), QStringLiteral("X.and. !ISDEL"));
}

TEST(FilterExpression, StatusTexts) {
    EXPECT_EQ(filterStatusText(false, true, 5), QString());
    EXPECT_EQ(filterStatusText(true, true, 5), QStringLiteral("5 filter matches"));
    EXPECT_EQ(filterStatusText(true, false, 7), QStringLiteral("7 records (no filter)"));
    EXPECT_EQ(filterStatusText(true, false, 0), QStringLiteral("No records"));
}

// A small list: names, codes, dates and tags chosen so each filter below
// lets a different set through.
class ApplyFilter : public ::testing::Test {
protected:
    ApplyFilter()
        : file_({
              {{"LNAME", "Jones"}, {"FNAME", "Ann"}, {"CODES", "AB"}, {"DATE", "19970428"}},
              {{"LNAME", "Jones"}, {"FNAME", "Bob"}, {"CODES", "A"}, {"DATE", "19961231"}},
              {{"LNAME", "Brown"}, {"FNAME", "Cy"}, {"CODES", "BC"}, {"TAG", "OLDID"}},
              {{"LNAME", " Jones"}, {"FNAME", "Di"}, {"CODES", "CA"}, {"TAG", "OLDID"}},
              {{"LNAME", "O'Hara"}, {"FNAME", "Ed"}, {"CITY", "Vienna"}, {"STATE", "VA"}},
              {{"LNAME", "Say \"Hi\""}, {"FNAME", "Flo"}},
              {{"LNAME", "Gone"}, {"FNAME", "Ann"}, {"CODES", "AB"}},
          }) {
        file_.remove(QStringLiteral("Gone"));
    }

    QStringList applied(const FilterQuery& query, const QString& tagId = "OLDID") {
        filter_.setQuery(query);
        count_ = filter_.apply(file_.table(), tagId);
        QStringList names;
        for (file_.table().first(); !file_.table().eof(); file_.table().next()) {
            names << QString::fromStdString(file_.table().getString("LNAME") + "," +
                                            file_.table().getString("FNAME"));
        }
        return names;
    }

    FilterAddressFile file_;
    AddressFilter filter_;
    std::uint32_t count_ = 0;
    const QStringList everyone_ = {" Jones,Di", "Brown,Cy",  "Jones,Ann",
                                   "Jones,Bob", "O'Hara,Ed", "Say \"Hi\",Flo"};
};

TEST_F(ApplyFilter, MatchesTheRecordsTheExamplesName) {
    struct Case {
        const char* name;
        std::vector<std::pair<FilterBox, QString>> boxes;
        bool tagged, reverse;
        QStringList expected;
    };
    const Case cases[] = {
        {"last JO, first A", {{Last, "JO"}, {First, "A"}}, false, false, {"Jones,Ann"}},
        {"codes A or B", {{Codes, "A;B"}}, false, false, {"Brown,Cy", "Jones,Ann", "Jones,Bob"}},
        {"codes with A and B", {{Codes, "$A+$B"}}, false, false, {"Jones,Ann"}},
        {"codes with A, not B", {{Codes, "$a^$b"}}, false, false, {" Jones,Di", "Jones,Bob"}},
        {"leading blank", {{Last, "BROWN; JONES"}}, false, false, {" Jones,Di", "Brown,Cy"}},
        {"trailing semicolon", {{Last, "ZZZ;"}}, false, false, everyone_},
        {"dates from 1997", {{Date, ">=19970101"}}, false, false, {"Jones,Ann"}},
        {"city and state", {{City, "VI"}}, false, false, {"O'Hara,Ed"}},
        {"quotes in values",
         {{Last, "o'h;say \"h"}},
         false,
         false,
         {"O'Hara,Ed", "Say \"Hi\",Flo"}},
        {"tagged", {}, true, false, {" Jones,Di", "Brown,Cy"}},
        {"reversed",
         {{Last, "JONES"}},
         false,
         true,
         {" Jones,Di", "Brown,Cy", "O'Hara,Ed", "Say \"Hi\",Flo"}},
    };
    for (const Case& c : cases) {
        FilterQuery query;
        for (const auto& [box, text] : c.boxes) query[box] = text;
        query.tagged = c.tagged;
        query.reverse = c.reverse;
        MessageScript messages;
        EXPECT_EQ(applied(query), c.expected) << c.name;
        EXPECT_EQ(count_, c.expected.size()) << c.name;
        EXPECT_TRUE(filter_.isSet()) << c.name;
        EXPECT_EQ(filter_.query(), query) << c.name;
        EXPECT_TRUE(messages.texts().isEmpty()) << c.name;
    }
}

TEST_F(ApplyFilter, NoFilterShowsEveryUndeletedRecord) {
    FilterQuery reverseAlone;
    reverseAlone.reverse = true;
    EXPECT_EQ(applied(reverseAlone), everyone_);
    EXPECT_EQ(count_, 0u);
    EXPECT_FALSE(filter_.isSet());
    EXPECT_EQ(file_.table().query(), "!ISDEL");
}

TEST_F(ApplyFilter, AFilterMatchingNothingIsDroppedSilently) {
    // Tagged after Clear Tags: the new id is on no record.
    FilterQuery tagged;
    tagged.tagged = true;
    MessageScript messages;
    EXPECT_EQ(applied(tagged, QStringLiteral("NEWID")), everyone_);
    EXPECT_EQ(count_, 0u);
    EXPECT_FALSE(filter_.isSet());
    EXPECT_EQ(filter_.query(), FilterQuery());
    EXPECT_EQ(file_.table().query(), "!ISDEL");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ApplyFilter, AFilterTooLongForTheEngineIsRefusedAtTheLimit) {
    // UPPER(LNAME)="…" is 15 characters around the value; with ".and. !ISDEL"
    // a value of 228 makes the query exactly 255 characters long.
    FilterQuery fits;
    fits[Last] = QString(228, QLatin1Char('J'));
    {
        MessageScript messages;
        applied(fits);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
    FilterQuery tooLong = fits;
    tooLong[Last] += QLatin1Char('J');
    MessageScript messages;
    EXPECT_EQ(applied(tooLong), everyone_);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(kTooComplexMessage)});
    EXPECT_FALSE(filter_.isSet());
    EXPECT_EQ(filter_.query(), FilterQuery());
    EXPECT_EQ(file_.table().query(), "!ISDEL");
}

TEST_F(ApplyFilter, AValueWithEveryDelimiterIsRefusedWithAMessage) {
    FilterQuery query;
    query[Last] = QStringLiteral("JONES");
    applied(query);
    ASSERT_TRUE(filter_.isSet());
    query[Org] = QStringLiteral("Bob's \"place\" [1]");
    MessageScript messages;
    EXPECT_EQ(applied(query), everyone_);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(kUnquotableMessage)});
    EXPECT_FALSE(filter_.isSet());
    EXPECT_EQ(file_.table().query(), "!ISDEL");
}

TEST_F(ApplyFilter, ClearEmptiesValuesFlagsAndExpression) {
    FilterQuery query;
    query[Last] = QStringLiteral("JONES");
    query.tagged = query.reverse = true;
    applied(query);
    filter_.clear();
    EXPECT_EQ(filter_.query(), FilterQuery());
    EXPECT_FALSE(filter_.isSet());
}

TEST_F(ApplyFilter, TheValuesSurviveAChangeOfFile) {
    FilterQuery query;
    query[Last] = QStringLiteral("BROWN");
    applied(query);
    FilterAddressFile other({{{"LNAME", "Brown"}}, {{"LNAME", "Smith"}}, {{"LNAME", "Browne"}}});
    EXPECT_EQ(filter_.apply(other.table(), {}), 2u);
    EXPECT_EQ(other.shown(), (QStringList{"Brown", "Browne"}));
}

}  // namespace
}  // namespace vm
