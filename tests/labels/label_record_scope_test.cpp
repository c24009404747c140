// Which records a label run prints and where it starts, and the address
// table given back exactly as the main window had it.
#include "design/record_scope.h"

#include <gtest/gtest.h>

#include "core/messages.h"
#include "labels/address_table_fixture.h"
#include "labels/label_printing.h"

using namespace vm;

namespace {

struct TableState {
    std::string query;
    int order;
    std::uint32_t recNo;
    bool showDeleted;
    bool operator==(const TableState&) const = default;
};

TableState stateOf(const xbase::Table& t) {
    return {t.query(), t.order(), t.recNo(), t.showDeleted()};
}

// The last names from the table's current record on, as the run feeds them.
QStringList walked(xbase::Table& table) {
    QStringList names;
    TableLabelFeed feed(table);
    for (; !feed.atEnd(); feed.advance()) names << *feed.record().text(QStringLiteral("LNAME"));
    return names;
}

}  // namespace

TEST(PrintRecordScope, ChoicesStartsAndTheTableGivenBack) {
    QTemporaryDir dir;
    // Appended out of order; Flagged has ISDEL set, Gone is deleted.
    std::optional<xbase::Table> table =
        test::addressTable(dir, {"Cole", "Abel", "Eden", "Flagged", "Gone", "Bell", "Dunn"});
    ASSERT_TRUE(table);
    table->go(test::recordOf(*table, QStringLiteral("Flagged")));
    table->setLogical(table->requireField("ISDEL"), true);
    table->commit();
    table->go(test::recordOf(*table, QStringLiteral("Gone")));
    table->deleteRecord();
    table->commit();
    const std::string mainQuery = "(LNAME='Bell' .OR. LNAME='Dunn' .OR. LNAME='Gone') .AND. !ISDEL";

    const QString outOfRange =
        QStringLiteral("Current record is out of range. Starting with first record");
    const QStringList everyone{"Abel", "Bell", "Cole", "Dunn", "Eden"};
    struct Case {
        RecordChoice choice;
        bool fromCurrent;
        const char* current;
        QStringList printed;
        bool told;
    };
    const std::vector<Case> cases{
        {RecordChoice::All, false, "Cole", everyone, false},
        {RecordChoice::All, true, "Cole", {"Cole", "Dunn", "Eden"}, false},
        {RecordChoice::All, true, "Flagged", everyone, true},
        {RecordChoice::Filter, false, "Cole", {"Bell", "Dunn"}, false},
        {RecordChoice::Filter, true, "Dunn", {"Dunn"}, false},
        {RecordChoice::Filter, true, "Cole", {"Bell", "Dunn"}, true},
        {RecordChoice::Filter, true, "Gone", {"Bell", "Dunn"}, true},
        {RecordChoice::OnlyThis, false, "Eden", {"Eden"}, false},
        {RecordChoice::OnlyThis, true, "Eden", {"Eden"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.choice) << " from current " << c.fromCurrent << " at " << c.current);
        table->setQuery(mainQuery);
        table->go(test::recordOf(*table, QLatin1String(c.current)));
        const PrintTableContext context = PrintTableContext::of(&*table, true);
        // The main window left another record current than the one the
        // window remembered.
        table->first();
        const TableState before = stateOf(*table);
        MessageScript messages;
        {
            PrintRecordScope scope(*table);
            scope.select({c.choice, c.fromCurrent}, context);
            EXPECT_EQ(c.printed, walked(*table));
        }
        EXPECT_EQ(c.told ? QStringList{outOfRange} : QStringList{}, messages.texts());
        EXPECT_TRUE(before == stateOf(*table));
    }
}

TEST(PrintRecordScope, AnErrorMidRunStillGivesTheTableBack) {
    QTemporaryDir dir;
    std::optional<xbase::Table> table = test::addressTable(dir, {"Abel", "Bell", "Cole"});
    ASSERT_TRUE(table);
    table->setQuery("LNAME='Bell'");
    table->setOrder(0);
    table->go(2);
    const PrintTableContext context = PrintTableContext::of(&*table, true);
    const TableState before = stateOf(*table);
    try {
        PrintRecordScope scope(*table);
        scope.select({RecordChoice::All, false}, context);
        table->setOrder("LNAME");
        table->next();
        throw std::runtime_error("the disk went away");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(before == stateOf(*table));
    EXPECT_EQ("Bell", table->getString("LNAME"));
}
