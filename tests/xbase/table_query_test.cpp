#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"

using namespace xbase;

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        table_.emplace(Table::create(dir_ / "q.dbf", {{"LNAME", FieldType::Character, 12, 0},
                                                      {"ISDEL", FieldType::Logical, 1, 0}}));
        for (const char* name : {"Jones", "Brown", "Johnson", "Smith", "Jo"}) add(name);
    }
    void add(const std::string& name) {
        table_->append();
        table_->setString("LNAME", name);
        table_->setLogical(1, false);
        table_->commit();
    }
    std::vector<std::string> walkForward() {
        std::vector<std::string> names;
        for (table_->first(); !table_->eof(); table_->next()) {
            names.push_back(table_->getString("LNAME"));
        }
        return names;
    }

    TempDir dir_;
    std::optional<Table> table_;
};

}  // namespace

TEST_F(QueryTest, SkipsRecordsThatFailInEveryDirection) {
    Table& t = *table_;
    t.setQuery("UPPER(LNAME)=\"JO\" .and. !ISDEL");
    EXPECT_EQ(walkForward(), (std::vector<std::string>{"Jones", "Johnson", "Jo"}));
    t.last();
    EXPECT_EQ(t.getString("LNAME"), "Jo");
    t.prior();
    EXPECT_EQ(t.getString("LNAME"), "Johnson");
    EXPECT_EQ(t.queryCount(), 3u);
    EXPECT_EQ(t.query(), "UPPER(LNAME)=\"JO\" .and. !ISDEL");

    t.setExact(true);  // "Jones" = "JO" no longer holds with Exact on
    EXPECT_EQ(walkForward(), (std::vector<std::string>{"Jo"}));
    EXPECT_EQ(t.queryCount(), 1u);
    t.setExact(false);

    t.setQuery("");
    EXPECT_EQ(walkForward().size(), 5u);
    EXPECT_EQ(t.query(), "");
}

TEST_F(QueryTest, CountFollowsRecordsEnteringAndLeaving) {
    Table& t = *table_;
    t.setShowDeleted(false);
    t.setQuery("LNAME=\"J\" .and. !ISDEL");
    ASSERT_EQ(t.queryCount(), 3u);
    add("Jackson");  // enters
    EXPECT_EQ(t.queryCount(), 4u);
    t.go(2);
    t.setString("LNAME", "Jay");  // Brown becomes Jay: enters
    t.commit();
    EXPECT_EQ(t.queryCount(), 5u);
    t.go(1);
    t.setLogical(1, true);  // leaves through ISDEL
    t.commit();
    EXPECT_EQ(t.queryCount(), 4u);
    t.go(3);
    t.deleteRecord();  // leaves through the Deleted switch
    EXPECT_EQ(t.queryCount(), 3u);
    // The cached figure equals a fresh count.
    t.setQuery(t.query());
    EXPECT_EQ(t.queryCount(), 3u);
}

TEST_F(QueryTest, BadQueryLeavesTheOldOne) {
    Table& t = *table_;
    t.setQuery("LNAME=\"S\"");
    for (const char* bad : {"LNAME=", "UPPER(LNAME", "LNAME", "NOSUCH=1"}) {
        EXPECT_THROW(t.setQuery(bad), ExpressionError) << bad;
    }
    EXPECT_EQ(t.query(), "LNAME=\"S\"");
    EXPECT_EQ(walkForward(), (std::vector<std::string>{"Smith"}));
    t.go(1);
    EXPECT_TRUE(t.evaluate("Recno()=1 .and. LNAME=\"Jo\""));
    EXPECT_FALSE(t.evaluate("DELETED()"));
}

// A query that divides by zero on some record fails the movement that
// reaches it with the expression's error; the table stays usable and the
// query can be replaced.
TEST_F(QueryTest, DivisionByZeroStopsTheMovementThatMeetsIt) {
    Table& t = *table_;
    t.setQuery("1/(RECNO()-3) <> 0");
    t.first();
    EXPECT_EQ(t.recNo(), 1u);
    t.next();
    EXPECT_EQ(t.recNo(), 2u);
    try {
        t.next();
        ADD_FAILURE() << "moved to record " << t.recNo();
    } catch (const ExpressionError& e) {
        EXPECT_NE(std::string(e.what()).find("Division by zero"), std::string::npos) << e.what();
    }
    EXPECT_THROW(t.queryCount(), ExpressionError);
    t.setQuery("RECNO() <> 3");
    EXPECT_EQ(walkForward(), (std::vector<std::string>{"Jones", "Brown", "Smith", "Jo"}));
}
