// Tags on numeric and date expressions: keys laid out as FoxPro lays them,
// walked in numeric and date order, sought by the text of a value, kept up
// through edits and reopenings, and read alike by the independent reader.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "index_dump.h"
#include "table_walk.h"
#include "temp_dir.h"
#include "xbase/cdx_writer.h"
#include "xbase/file_io.h"
#include "xbase/index_key.h"
#include "xbase/index_stamp.h"
#include "xbase/julian_day.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

using xbase::tabletest::walk;

std::string hexOf(std::string_view bytes) {
    std::string out;
    char two[4];
    for (char c : bytes) {
        std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(c));
        out += (out.empty() ? "" : " ") + std::string(two);
    }
    return out;
}

// AMOUNT N(10,2) from byte 1, BORN D from byte 11, NAME C(4) from byte 19.
RecordLayout amountBornName() {
    return RecordLayout({{"AMOUNT", FieldType::Numeric, 10, 2, 1, 0},
                         {"BORN", FieldType::Date, 8, 0, 11, 0},
                         {"NAME", FieldType::Character, 4, 0, 19, 0}});
}

}  // namespace

// The bytes of the stored layout: the double big-endian, its sign bit
// flipped when >= 0, every bit flipped when negative. J2000's day is 2451545.
TEST(NumberKeys, BytesAreTheDoubleInSortableOrder) {
    const RecordLayout layout = amountBornName();
    const CodePage& cp = CodePage::get(CodePage::Id::Windows1252);
    struct Case {
        const char* expression;
        const char* amount;  // the field's text
        const char* born;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"AMOUNT", "      1.00", "        ", "BF F0 00 00 00 00 00 00"},
        {"AMOUNT", "     -1.00", "        ", "40 0F FF FF FF FF FF FF"},
        {"AMOUNT", "      0.00", "        ", "80 00 00 00 00 00 00 00"},
        {"AMOUNT", "     -0.00", "        ", "80 00 00 00 00 00 00 00"},
        {"AMOUNT", "          ", "        ", "80 00 00 00 00 00 00 00"},
        {"AMOUNT", "     12.50", "        ", "C0 29 00 00 00 00 00 00"},
        {"AMOUNT*2", "      0.50", "        ", "BF F0 00 00 00 00 00 00"},
        {"BORN", "          ", "20000101", "C1 42 B4 2C 80 00 00 00"},
        {"BORN", "          ", "        ", "80 00 00 00 00 00 00 00"},
        {"BORN+1", "          ", "19991231", "C1 42 B4 2C 80 00 00 00"},
    };
    for (const Case& c : cases) {
        std::string record(static_cast<std::size_t>(layout.recordLength()), ' ');
        record.replace(1, 10, c.amount);
        record.replace(11, 8, c.born);
        const KeyBuilder key(c.expression, layout, cp);
        EXPECT_EQ(key.trailByte(), '\0') << c.expression;
        EXPECT_EQ(hexOf(key.build(RecordView{record.data(), 1, nullptr})), c.key)
            << c.expression << " of " << c.amount << c.born;
    }
    EXPECT_EQ(KeyBuilder("NAME", layout, cp).trailByte(), ' ');
}

// Seek text becomes the same bytes; text that is no value of the key's type
// becomes none.
TEST(NumberKeys, SeekTextIsKeyedAsTheValue) {
    const RecordLayout layout = amountBornName();
    const CodePage& cp = CodePage::get(CodePage::Id::Windows1252);
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"AMOUNT", "12.5", "C0 29 00 00 00 00 00 00"},
        {"AMOUNT", " -3 ", "3F F7 FF FF FF FF FF FF"},
        {"AMOUNT", "-0", "80 00 00 00 00 00 00 00"},
        {"BORN", "20000101", "C1 42 B4 2C 80 00 00 00"},
        {"BORN", "", "80 00 00 00 00 00 00 00"},
        {"AMOUNT", "12,5", ""},
        {"AMOUNT", "abc", ""},
        {"AMOUNT", "", ""},
        {"BORN", "2000010", ""},
        {"BORN", "20000230", ""},
    };
    for (const auto& [expression, text, key] : cases) {
        const std::optional<std::string> bytes =
            KeyBuilder(expression, layout, cp).keyForText(text);
        EXPECT_EQ(bytes ? hexOf(*bytes) : "", key) << expression << " \"" << text << '"';
    }
}

namespace {

// A record as the model keeps it: blank amounts read as 0, day 0 is empty.
struct Row {
    double amount = 0;
    bool blankAmount = false;
    std::int32_t day = 0;
};

std::string dateText(std::int32_t day) {
    int y = 0, m = 0, d = 0;
    civilOf(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
    return text;
}

std::string amountText(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

class NumberDateTags : public ::testing::Test {
protected:
    void SetUp() override {
        table_.emplace(Table::create(dir_ / "t.dbf", {{"AMOUNT", FieldType::Numeric, 10, 2},
                                                      {"BORN", FieldType::Date, 8, 0}}));
    }

    Row randomRow() {
        Row row;
        switch (rng_() % 8) {
            case 0:
                row.blankAmount = true;
                break;
            case 1:
                break;  // zero
            default:
                row.amount = (static_cast<int>(rng_() % 200001) - 100000) / 100.0;
        }
        if (rng_() % 6 != 0) {
            row.day = static_cast<std::int32_t>(
                julianOf(1900 + rng_() % 130, 1 + rng_() % 12, 1 + rng_() % 28));
        }
        return row;
    }

    // Writes the row to record n, or appends it when n is past the end.
    void put(std::uint32_t n, const Row& row) {
        Table& t = *table_;
        if (n > t.recordCount()) {
            t.append();
            rows_.push_back(row);
        } else {
            t.go(n);
            rows_[n - 1] = row;
        }
        row.blankAmount ? t.clearField(0) : t.setNumber(0, row.amount);
        row.day == 0 ? t.clearField(1) : t.setDate(1, dateText(row.day));
        t.commit();
    }

    // Record numbers by the value, equal values by record number.
    std::vector<std::uint32_t> orderBy(const std::function<double(const Row&)>& value) const {
        std::vector<std::uint32_t> order(rows_.size());
        for (std::uint32_t n = 1; n <= order.size(); ++n) order[n - 1] = n;
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return value(rows_[a - 1]) < value(rows_[b - 1]);
        });
        return order;
    }

    void expectOrdersFollowTheValues() {
        const std::map<std::string, std::function<double(const Row&)>> tags = {
            {"AMOUNT", [](const Row& r) { return r.amount; }},
            {"BORN", [](const Row& r) { return double(r.day); }},
            {"NEGATED", [](const Row& r) { return -r.amount; }},
        };
        for (const auto& [tag, value] : tags) {
            ASSERT_GT(table_->setOrder(tag), 0) << tag;
            const std::vector<std::uint32_t> expected = orderBy(value);
            EXPECT_EQ(walk(*table_), expected) << tag;
            EXPECT_EQ(walk(*table_, true), expected) << tag << " backwards";
        }
    }

    // Seeking each record's own value lands on the first record that holds it.
    void expectSeeksFindTheFirstOfEachValue() {
        Table& t = *table_;
        for (std::uint32_t i = 0; i < 40; ++i) {
            const std::uint32_t n = 1 + rng_() % rows_.size();
            const Row& row = rows_[n - 1];
            t.setOrder("AMOUNT");
            EXPECT_TRUE(t.seek(amountText(row.amount))) << amountText(row.amount);
            EXPECT_EQ(t.recNo(), orderBy([&](const Row& r) {
                                     return r.amount == row.amount ? 0 : 1;
                                 }).front());
            t.setOrder("BORN");
            const std::string born = row.day == 0 ? "" : dateText(row.day);
            EXPECT_TRUE(t.seek(born)) << born;
            EXPECT_EQ(t.recNo(),
                      orderBy([&](const Row& r) { return r.day == row.day ? 0 : 1; }).front());
        }
    }

    TempDir dir_;
    std::optional<Table> table_;
    std::vector<Row> rows_;
    std::mt19937 rng_{1234};
};

}  // namespace

TEST_F(NumberDateTags, OrdersFollowTheValuesThroughEditsAndReopening) {
    for (int i = 0; i < 400; ++i) put(rows_.size() + 1, randomRow());
    table_->createIndex({{"AMOUNT", "AMOUNT"}, {"BORN", "BORN"}, {"NEGATED", "0-AMOUNT"}});
    expectOrdersFollowTheValues();
    expectSeeksFindTheFirstOfEachValue();

    for (int i = 0; i < 200; ++i) {
        const bool append = rng_() % 5 == 0;
        put(append ? rows_.size() + 1 : 1 + rng_() % rows_.size(), randomRow());
    }
    expectOrdersFollowTheValues();

    table_.reset();
    table_.emplace(Table::open(dir_ / "t.dbf"));
    ASSERT_EQ(table_->indexState(), IndexState::Open) << table_->indexProblem();
    expectOrdersFollowTheValues();
    for (int i = 0; i < 100; ++i) put(1 + rng_() % rows_.size(), randomRow());
    expectOrdersFollowTheValues();
    expectSeeksFindTheFirstOfEachValue();
}

TEST_F(NumberDateTags, MissesLandOnTheNextValueOrNowhere) {
    for (double amount : {-20.5, -3.0, 0.0, 7.25, 100.0}) put(rows_.size() + 1, {amount});
    table_->createTag("AMOUNT", "AMOUNT");
    Table& t = *table_;
    t.setOrder("AMOUNT");
    struct Case {
        const char* text;
        bool soft;
        std::uint32_t lands;  // 0: at the end
    };
    const std::vector<Case> cases = {
        {"-4", true, 2},    {"-4", false, 0},   {"-1000", true, 1}, {"0.001", true, 4},
        {"100.5", true, 0}, {"7.25", false, 4}, {"seven", true, 0},
    };
    for (const Case& c : cases) {
        t.setSoftSeek(c.soft);
        const bool found = t.seek(c.text);
        EXPECT_EQ(found, c.text == std::string("7.25")) << c.text;
        EXPECT_EQ(t.eof() ? 0u : t.recNo(), c.lands) << c.text << (c.soft ? " soft" : "");
    }
    t.setScope("-3", "7.25");
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{2, 3, 4}));
}

// Debian's Perl reader decodes the tags as numbers: amounts as they are,
// dates as their Julian day numbers.
TEST_F(NumberDateTags, IndependentReaderReadsTheKeysAsNumbers) {
    ASSERT_EQ(std::system("command -v index_dump >/dev/null"), 0)
        << "index_dump is missing: run scripts/setup (Debian libdbd-xbase-perl)";
    for (int i = 0; i < 300; ++i) put(rows_.size() + 1, randomRow());
    table_->createIndex({{"AMOUNT", "AMOUNT"}, {"BORN", "BORN"}});
    table_->close();
    auto printed = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", value);
        return std::string(text);
    };
    const std::map<std::string, std::function<double(const Row&)>> tags = {
        {"AMOUNT", [](const Row& r) { return r.amount; }},
        {"BORN", [](const Row& r) { return double(r.day); }},
    };
    for (const auto& [tag, value] : tags) {
        indexdump::Entries expected;
        for (std::uint32_t n : orderBy(value))
            expected.emplace_back(printed(value(rows_[n - 1])), n);
        EXPECT_EQ(indexdump::dumpTag(dir_ / "t.cdx", tag, "num"), expected) << tag;
    }
}

// Date tags were once keyed as "yyyymmdd" text: such a tag counts as stale,
// to be built again, whether its first key is a date or a blank one.
TEST_F(NumberDateTags, DateTagKeyedAsTextIsStale) {
    put(1, {0, false, static_cast<std::int32_t>(julianOf(2000, 1, 1))});
    put(2, {0, false, static_cast<std::int32_t>(julianOf(1999, 1, 1))});
    put(3, {});
    table_->close();
    const std::vector<std::vector<std::pair<std::string, std::uint32_t>>> tags = {
        {{"19990101", 2}, {"20000101", 1}},
        {{"        ", 3}, {"19990101", 2}, {"20000101", 1}},
    };
    const fs::path cdx = dir_ / "t.cdx";
    for (const auto& entries : tags) {
        Table(Table::open(dir_ / "t.dbf")).createTag("BORN", "BORN");
        // The same tag with text keys, under the stamp of the one just built.
        const std::optional<IndexStamp> stamp = index_stamp::read(File(cdx, File::Mode::ReadOnly));
        ASSERT_TRUE(stamp);
        std::size_t next = 0;
        SortedEntries source = [&](std::string_view& key, std::uint32_t& recNo) {
            if (next == entries.size()) return false;
            key = entries[next].first;
            recNo = entries[next++].second;
            return true;
        };
        writeCompoundIndex(cdx, {TagInfo("BORN", "BORN", 8, ' ')}, {source});
        File written(cdx, File::Mode::ReadWrite);
        index_stamp::write(written, *stamp);
        written.close();

        Table t = Table::open(dir_ / "t.dbf");
        EXPECT_EQ(t.indexState(), IndexState::Stale) << entries.size();
        EXPECT_NE(t.indexProblem().find("BORN"), std::string::npos) << t.indexProblem();
        t.reindex();
        t.setOrder("BORN");
        EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{3, 2, 1}));
    }
}
