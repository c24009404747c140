#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <vector>

#include "core/address_file.h"
#include "core/calculated_fields.h"
#include "core/fields_list.h"
#include "core/messages.h"
#include "core/test_support.h"
#include "records/browse_form.h"
#include "records/browse_model.h"
#include "records/memo_search_run.h"
#include "records/order_rows.h"
#include "records/sort_orders.h"
#include "xbase/table.h"

using namespace vm;

namespace {

struct Person {
    const char* last;
    const char* zip;
    const char* city;
    const char* memo = "";
};

// An open address file holding these people in this physical order.
class SearchBrowseTest : public ::testing::Test {
protected:
    void open(const std::vector<Person>& people) {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("s.dbf"));
        MessageScript quiet;
        ASSERT_TRUE(address_file::create(path, NewFileWidths()));
        table_ = address_file::openTableFile(path);
        ASSERT_TRUE(table_);
        for (const Person& p : people) {
            table_->append();
            table_->setString("LNAME", p.last);
            table_->setString("ZIP", p.zip);
            table_->setString("CITY", p.city);
            table_->setMemo(table_->requireField("MEMO"), p.memo);
            table_->commit();
        }
        table_->setOrder("LNAME");
        table_->first();
    }
    std::string last() const { return table_->getString("LNAME"); }

    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
};

TEST(SortOrders, NamesTagsAndStatus) {
    ASSERT_EQ(14u, sortOrders().size());
    EXPECT_EQ(QStringLiteral("Last Name"), sortOrders().front().name);
    const std::pair<const char*, const char*> names[] = {
        {"last name", "LNAME"}, {"E-MAIL", "EMAIL"}, {"Organization", "ORG"}, {"codes", "CODES"}};
    for (const auto& [name, tag] : names) {
        const SortOrder* order = findSortOrder(QLatin1String(name));
        ASSERT_TRUE(order) << name;
        EXPECT_EQ(QLatin1String(tag), order->tag);
    }
    EXPECT_EQ(nullptr, findSortOrder(QStringLiteral("Middle")));
    EXPECT_EQ(QStringLiteral("Sorted by Middle"), sortStatusText(QStringLiteral("Middle")));
}

TEST_F(SearchBrowseTest, MissingTagKeepsThePreviousOrder) {
    open({{"Baker", "90001", "Reno"}, {"Adams", "10001", "Austin"}});
    ASSERT_TRUE(selectOrderTag(*table_, QStringLiteral("ZIP")));
    EXPECT_FALSE(selectOrderTag(*table_, QStringLiteral("NOSUCHTAG")));
    EXPECT_EQ("ZIP", table_->orderTag());
}

TEST_F(SearchBrowseTest, SearchFindsAKeyStartOrStaysPut) {
    open({{"Baker", "90001", "Los Angeles"},
          {"Adams", "10001", "Austin"},
          {"Jones", "95123", "San Jose"},
          {"Johnson", "12345", "Los Altos"}});
    struct Case {
        const char* tag;
        const char* text;
        const char* expectedLast;  // the current record after the search
        bool found;
    };
    const Case cases[] = {
        {"ZIP", "9", "Baker", true},         {"ZIP", "5", "Adams", false},
        {"LNAME", "jo", "Johnson", true},    {"CITY", "LOS ANG", "Baker", true},
        {"CITY", "los al", "Johnson", true}, {"LNAME", "Zz", "Adams", false},
        {"LNAME", "", "Adams", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(selectOrderTag(*table_, QLatin1String(c.tag)));
        table_->first();
        if (QLatin1String(c.tag) != QLatin1String("LNAME")) {
            // Start from Adams whatever the order.
            table_->setOrder("LNAME");
            table_->first();
            selectOrderTag(*table_, QLatin1String(c.tag));
        }
        EXPECT_EQ(c.found, searchOrder(*table_, QLatin1String(c.text))) << c.tag << " " << c.text;
        EXPECT_EQ(c.expectedLast, last()) << c.tag << " " << c.text;
        EXPECT_FALSE(table_->softSeek());
        EXPECT_FALSE(table_->exact());
    }
}

TEST_F(SearchBrowseTest, MemoSearchFindsGoesOnAndReturnsOnAMiss) {
    open({{"A", "1", "x", "nothing"},
          {"B", "2", "x", "Call about the BOAT"},
          {"C", "3", "x", ""},
          {"D", "4", "x", "boat again"}});
    {
        MemoSearch search(*table_, QStringLiteral("boat"), MemoSearch::Start::First);
        while (!search.step(1)) {
        }
        EXPECT_TRUE(search.found());
        EXPECT_EQ("B", last());
    }
    {
        MemoSearch search(*table_, QStringLiteral("boat"), MemoSearch::Start::AfterCurrent);
        search.step(100);
        EXPECT_TRUE(search.found());
        EXPECT_EQ("D", last());
    }
    {
        // Only the current record holds it: Find Next finds nothing and stays.
        MemoSearch search(*table_, QStringLiteral("again"), MemoSearch::Start::AfterCurrent);
        search.step(100);
        EXPECT_FALSE(search.found());
        EXPECT_EQ("D", last());
    }
    {
        MemoSearch search(*table_, QString(), MemoSearch::Start::First);
        EXPECT_TRUE(search.finished());
        EXPECT_FALSE(search.found());
        EXPECT_EQ("D", last());
    }
    {
        // Cancelled after the first record: back where it started.
        table_->first();
        MemoSearch search(*table_, QStringLiteral("boat"), MemoSearch::Start::First);
        EXPECT_FALSE(search.step(1));
        search.cancel();
        EXPECT_FALSE(search.found());
        EXPECT_EQ("A", last());
    }
}

TEST_F(SearchBrowseTest, SearchingWindowRunsAndClosesItself) {
    open({{"A", "1", "x", ""}, {"B", "2", "x", "needle"}});
    MemoSearch search(*table_, QStringLiteral("needle"), MemoSearch::Start::First);
    TVLMSearching window(search, QStringLiteral("needle"));
    EXPECT_EQ(QDialog::Accepted, window.exec());
    EXPECT_TRUE(search.found());
    EXPECT_EQ("B", last());
}

// Names in order: row i holds name(i), and every third record is deleted.
class LargeFileTest : public SearchBrowseTest {
protected:
    static constexpr int kRecords = 6000;
    static std::string name(int i) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "N%05d", i);
        return buffer;
    }
    void SetUp() override {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("big.dbf"));
        MessageScript quiet;
        ASSERT_TRUE(address_file::create(path, NewFileWidths()));
        table_ = address_file::openTableFile(path);
        ASSERT_TRUE(table_);
        table_->setBulkWrite(true);
        // Appended backwards, so the order differs from the physical one.
        for (int i = kRecords - 1; i >= 0; --i) {
            table_->append();
            table_->setString("LNAME", name(i));
            table_->setLogical(table_->requireField("ISDEL"), i % 3 == 2);
            table_->commit();
        }
        table_->setBulkWrite(false);
        table_->setOrder("LNAME");
        table_->setQuery("!ISDEL");
        table_->first();
    }
    // The name of a live row: rows skip every third name.
    static std::string liveName(int row) { return name(row / 2 * 3 + row % 2); }
};

TEST_F(LargeFileTest, BrowseModelReadsOnlyTheRowsShown) {
    CalculatedFields calculated(QStringLiteral("ID1"), QStringLiteral("mm/dd/yyyy"));
    AddressBrowseModel model(*table_, calculated, initialFieldOrder());
    const int live = kRecords / 3 * 2;
    ASSERT_EQ(live, model.rowCount());
    EXPECT_EQ(21, model.columnCount());
    EXPECT_EQ(QStringLiteral("Tagged"), model.headerData(0, Qt::Horizontal, Qt::DisplayRole));
    EXPECT_EQ(QStringLiteral("Last Name"), model.headerData(1, Qt::Horizontal, Qt::DisplayRole));

    const std::uint32_t current = table_->recNo();
    EXPECT_EQ(QString::fromStdString(liveName(0)), model.data(model.index(0, 1), Qt::DisplayRole));
    EXPECT_EQ(QString::fromStdString(liveName(live - 1)),
              model.data(model.index(live - 1, 1), Qt::DisplayRole));
    EXPECT_EQ(QString::fromStdString(liveName(live - 3)),
              model.data(model.index(live - 3, 1), Qt::DisplayRole));
    // Both ends shown: only a handful of rows were looked for.
    EXPECT_LT(model.rowsFound(), 10u);
    EXPECT_EQ(3u, model.recordsRead());
    EXPECT_EQ(current, table_->recNo());

    // A row in the middle, then every row agrees with a plain walk.
    EXPECT_EQ(QString::fromStdString(liveName(live / 2)),
              model.data(model.index(live / 2, 1), Qt::DisplayRole));
    for (int row = 0; row < live; row += 97) {
        ASSERT_EQ(QString::fromStdString(liveName(row)),
                  model.data(model.index(row, 1), Qt::DisplayRole))
            << row;
    }
    EXPECT_EQ(Qt::Unchecked, model.data(model.index(0, 0), Qt::CheckStateRole));
}

TEST_F(LargeFileTest, RowOfARecordAndTaggingInTheGrid) {
    CalculatedFields calculated(QStringLiteral("ID1"), QStringLiteral("mm/dd/yyyy"));
    ASSERT_TRUE(searchOrder(*table_, QString::fromStdString(liveName(40))));
    const std::uint32_t wanted = table_->recNo();
    int toggles = 0;
    TAddressBrowseForm form(*table_, calculated, initialFieldOrder(), [&] {
        ++toggles;
        table_->setString("TAG", "ID1");
        table_->commit();
    });
    EXPECT_EQ(40, form.grid()->currentIndex().row());
    EXPECT_EQ(wanted, table_->recNo());
    form.tagRow();
    EXPECT_EQ(1, toggles);
    EXPECT_EQ(Qt::Checked, form.model().data(form.model().index(40, 0), Qt::CheckStateRole));

    form.lastRow();
    const int lastRow = form.model().rowCount() - 1;
    EXPECT_EQ(lastRow, form.grid()->currentIndex().row());
    EXPECT_EQ(liveName(lastRow), last());
    form.nextRow();
    EXPECT_EQ(1, form.beeps());
    form.firstRow();
    form.priorRow();
    EXPECT_EQ(2, form.beeps());
    EXPECT_EQ(liveName(0), last());
}

TEST_F(LargeFileTest, RowsAroundACountedRecordAgreeWithAPlainWalk) {
    const int live = kRecords / 3 * 2;
    ASSERT_TRUE(searchOrder(*table_, QString::fromStdString(liveName(live / 2))));
    OrderRows rows(*table_);
    ASSERT_EQ(std::optional<std::uint32_t>(live / 2), rows.rowOf(table_->recNo()));
    // Counted, not walked: beyond a short look at the top, only the record
    // itself is known.
    EXPECT_LE(rows.known(), 65u);
    for (int row : {live / 2 + 1, live / 2 - 1, live / 2 + 300, live / 2 - 300, 0, live - 1,
                    live / 4, live * 3 / 4}) {
        auto recNo = rows.recordAt(static_cast<std::uint32_t>(row));
        ASSERT_TRUE(recNo) << row;
        table_->go(*recNo);
        EXPECT_EQ(liveName(row), last()) << row;
    }
    EXPECT_LT(rows.known(), static_cast<std::size_t>(live));
    // A record the query leaves out has no row.
    table_->setShowDeleted(true);
    table_->setQuery("");
    ASSERT_TRUE(searchOrder(*table_, QString::fromStdString(name(2))));
    table_->setQuery("!ISDEL");
    EXPECT_FALSE(rows.rowOf(table_->recNo()));
}

// On a large file the number of rows and a record's row are first estimated
// (every record taken to match; the key's place in the index), then counted
// a slice at a time; the rows walked from the record move with it, and
// every row ends where a plain walk puts it.
TEST_F(LargeFileTest, EstimatedRowsSettleWhereTheCountPutsThem) {
    const int live = kRecords / 3 * 2;
    for (int wanted : {live / 2, live / 5, live - 70}) {
        SCOPED_TRACE(wanted);
        table_->setQuery("!ISDEL");  // not counted yet
        ASSERT_TRUE(searchOrder(*table_, QString::fromStdString(liveName(wanted))));
        const std::uint32_t recNo = table_->recNo();
        OrderRows rows(*table_, 100);
        EXPECT_EQ(std::uint32_t(kRecords), rows.size());
        const std::optional<std::uint32_t> estimate = rows.rowOf(recNo);
        ASSERT_TRUE(estimate);
        EXPECT_FALSE(rows.settled());
        EXPECT_NEAR(double(*estimate), double(wanted) * 1.5, kRecords / 10.0);
        // Rows walked from the estimate before the count is done.
        ASSERT_TRUE(rows.recordAt(*estimate + 5));
        bool moved = false;
        int slices = 0;
        while (!rows.settled()) {
            moved = rows.settle(200);
            ++slices;
        }
        EXPECT_GT(slices, 1);
        EXPECT_TRUE(moved);
        EXPECT_EQ(std::uint32_t(live), rows.size());
        EXPECT_EQ(std::optional<std::uint32_t>(wanted), rows.rowOf(recNo));
        for (int row : {wanted, wanted + 5, wanted - 3, 0, live - 1}) {
            auto at = rows.recordAt(static_cast<std::uint32_t>(row));
            ASSERT_TRUE(at) << row;
            table_->go(*at);
            EXPECT_EQ(liveName(row), last()) << row;
        }
    }
}

// The grid shows the estimate at once and moves to the exact row when the
// count, made between events, is done; the current record never changes.
TEST_F(LargeFileTest, GridFollowsItsRecordToTheCountedRow) {
    struct CountAtOnce {
        std::uint32_t saved = OrderRows::defaultCountAtOnce;
        CountAtOnce() { OrderRows::defaultCountAtOnce = 100; }
        ~CountAtOnce() { OrderRows::defaultCountAtOnce = saved; }
    } small;
    const int live = kRecords / 3 * 2;
    ASSERT_TRUE(searchOrder(*table_, QString::fromStdString(liveName(live / 3))));
    const std::uint32_t wanted = table_->recNo();
    CalculatedFields calculated(QStringLiteral("ID1"), QStringLiteral("mm/dd/yyyy"));
    TAddressBrowseForm form(*table_, calculated, initialFieldOrder(), {});
    EXPECT_FALSE(form.model().rowsSettled());
    EXPECT_EQ(kRecords, form.model().rowCount());
    for (int i = 0; i < 1000 && !form.model().rowsSettled(); ++i) {
        QTest::qWait(2);
    }
    ASSERT_TRUE(form.model().rowsSettled());
    EXPECT_EQ(live, form.model().rowCount());
    EXPECT_EQ(live / 3, form.grid()->currentIndex().row());
    EXPECT_EQ(wanted, table_->recNo());
    EXPECT_EQ(QString::fromStdString(liveName(live / 3)),
              form.model().data(form.model().index(live / 3, 1), Qt::DisplayRole));
}

TEST_F(SearchBrowseTest, EqualKeysAreCountedInRecordOrder) {
    open({{"Smith", "1", "x"},
          {"Adams", "2", "x"},
          {"Smith", "3", "x"},
          {"Smith", "4", "x"},
          {"Baker", "5", "x"},
          {"Smith", "6", "x"}});
    std::vector<std::uint32_t> walked;
    for (table_->first(); !table_->eof(); table_->next()) walked.push_back(table_->recNo());
    for (std::uint32_t row = 0; row < walked.size(); ++row) {
        OrderRows rows(*table_);
        EXPECT_EQ(std::optional<std::uint32_t>(row), rows.rowOf(walked[row])) << row;
    }
}

TEST(BrowseColumns, MovedColumnsReorderOnlyTheShownFields) {
    const QStringList order = {QStringLiteral("Tagged"), QStringLiteral("FullName"),
                               QStringLiteral("LNAME"), QStringLiteral("MEMO"),
                               QStringLiteral("EMAIL")};
    EXPECT_EQ(
        (QStringList{QStringLiteral("EMAIL"), QStringLiteral("FullName"), QStringLiteral("Tagged"),
                     QStringLiteral("MEMO"), QStringLiteral("LNAME")}),
        reorderedFields(
            order, {QStringLiteral("EMAIL"), QStringLiteral("Tagged"), QStringLiteral("LNAME")}));
}

TEST_F(SearchBrowseTest, FieldsListRoundTripThroughTheGrid) {
    open({{"Adams", "1", "x"}});
    const QString list = QDir(dir_.path()).filePath(QStringLiteral("FIELDS.LST"));
    // A field this table lacks, and one listed twice, are passed over.
    test::put(list, "EMAIL\r\nNOSUCH\r\nEMAIL\r\nLNAME\r\n");
    const QStringList order =
        applyFieldsList(initialFieldOrder(), readFieldsList(list, initialFieldOrder()));
    CalculatedFields calculated(QStringLiteral("ID1"), QStringLiteral("mm/dd/yyyy"));
    {
        TAddressBrowseForm form(*table_, calculated, order, {});
        EXPECT_EQ(QStringLiteral("Email"),
                  form.model().headerData(0, Qt::Horizontal, Qt::DisplayRole));
        // The user drags Tagged in front of Email.
        QHeaderView* header = form.grid()->horizontalHeader();
        header->moveSection(header->visualIndex(2), 0);
        ASSERT_TRUE(writeFieldsList(list, form.fieldOrder()));
    }
    const QStringList again =
        applyFieldsList(initialFieldOrder(), readFieldsList(list, initialFieldOrder()));
    EXPECT_EQ(initialFieldOrder().size(), again.size());
    EXPECT_EQ(QStringLiteral("Tagged"), again[0]);
    EXPECT_EQ(QStringLiteral("EMAIL"), again[1]);
    EXPECT_EQ(QStringLiteral("LNAME"), again[2]);
    TAddressBrowseForm form(*table_, calculated, again, {});
    EXPECT_EQ(QStringLiteral("Tagged"),
              form.model().headerData(0, Qt::Horizontal, Qt::DisplayRole));
    EXPECT_EQ(QStringLiteral("Email"), form.model().headerData(1, Qt::Horizontal, Qt::DisplayRole));
}

}  // namespace
