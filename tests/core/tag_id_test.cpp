#include "core/tag_id.h"

#include <gtest/gtest.h>

#include <QSet>

#include <ostream>
#include "test_support.h"

using namespace vm;

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(GlobalTagId, IsTheYearAndTheTimeInBase36) {
    EXPECT_EQ(makeGlobalTagId(at(1998, 4, 28, 15, 30, 45)), "372WT05");
    // 1995 has no year digits; 36 years on the year part takes two.
    EXPECT_EQ(makeGlobalTagId(at(1995, 4, 28, 15, 30, 45)), "72WT05");
    EXPECT_EQ(makeGlobalTagId(at(2031, 4, 28, 15, 30, 45)), "1072WT05");
    // Milliseconds play no part.
    EXPECT_EQ(makeGlobalTagId(at(1998, 4, 28, 15, 30, 45).addMSecs(999)), "372WT05");
}

TEST(GlobalTagId, Base36Digits) {
    const std::pair<qint64, const char*> cases[] = {
        {0, ""}, {-5, ""}, {1, "1"}, {35, "Z"}, {36, "10"}, {1295, "ZZ"}, {428153045, "72WT05"},
    };
    for (const auto& [value, digits] : cases) EXPECT_EQ(toBase36(value), digits) << value;
}

TEST(GlobalTagId, AlwaysFitsTheTagField) {
    const QDateTime times[] = {
        at(1980, 6, 1, 12, 0, 0),
        at(1995, 1, 1, 0, 0, 0),
        at(2024, 12, 31, 23, 59, 59),
        at(3290, 12, 31, 23, 59, 59),
        at(3291, 1, 1, 0, 0, 0),
        at(9999, 12, 31, 23, 59, 59),
        QDateTime(),
    };
    for (const QDateTime& t : times) {
        const QString id = makeGlobalTagId(t);
        EXPECT_TRUE(isValidGlobalTagId(id)) << qPrintable(t.toString()) << qPrintable(id);
    }
    // Out of range times take the nearest one that can be named.
    EXPECT_EQ(makeGlobalTagId(at(1980, 6, 1, 12, 0, 0)), makeGlobalTagId(at(1995, 1, 1, 0, 0, 0)));
    EXPECT_EQ(makeGlobalTagId(at(9999, 1, 1, 0, 0, 0)),
              makeGlobalTagId(at(3290, 12, 31, 23, 59, 59)));
}

TEST(GlobalTagId, WhatCountsAsAnId) {
    const std::pair<QString, bool> cases[] = {
        {"372WT05", true},
        {"1", true},
        {"ZZZZZZZZ", true},
        {"", false},
        {" ", false},
        {"372wt05", false},
        {"123456789", false},
        {"12-45", false},
        {"372WT05 ", false},
        {QString::fromUtf8("\xC3\x84"
                           "B"),
         false},
    };
    for (const auto& [id, valid] : cases)
        EXPECT_EQ(isValidGlobalTagId(id), valid) << qPrintable(id);
}

TEST(GlobalTagId, ANewIdNeverRepeatsThePreviousOne) {
    const QDateTime now = at(2024, 3, 9, 10, 20, 30);
    const QString first = makeGlobalTagId(now);
    // Made again within the same second.
    const QString second = makeGlobalTagId(now, first);
    EXPECT_NE(second, first);
    EXPECT_TRUE(isValidGlobalTagId(second));
    // A third in that second repeats neither (records tagged with the first
    // must not come back tagged).
    const QString third = makeGlobalTagId(now, second);
    EXPECT_EQ(QSet<QString>({first, second, third}).size(), 3);
    // The clock put back an hour: still new.
    const QString fourth = makeGlobalTagId(now.addSecs(-3600), third);
    EXPECT_EQ(QSet<QString>({first, second, third, fourth}).size(), 4);
    // Time has moved on: the plain id of now.
    EXPECT_EQ(makeGlobalTagId(now.addSecs(60), first), makeGlobalTagId(now.addSecs(60)));
    // A previous id that is not one of ours changes nothing.
    EXPECT_EQ(makeGlobalTagId(now, "bad id"), first);
    EXPECT_EQ(makeGlobalTagId(now, ""), first);
}

TEST(GlobalTagId, StepsOverTheEndOfADayAndOfTheRange) {
    const QDateTime late = at(2023, 12, 31, 23, 59, 59);
    EXPECT_EQ(makeGlobalTagId(late, makeGlobalTagId(late)),
              makeGlobalTagId(at(2024, 1, 1, 0, 0, 0)));
    const QDateTime last = at(3290, 12, 31, 23, 59, 59);
    const QString id = makeGlobalTagId(last, makeGlobalTagId(last));
    EXPECT_NE(id, makeGlobalTagId(last));
    EXPECT_TRUE(isValidGlobalTagId(id));
}

}  // namespace
