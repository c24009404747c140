#include "maintenance/bulk/zip_count.h"

#include <set>

#include <gtest/gtest.h>

#include "bulk_fixture.h"
#include "maintenance/bulk/zip_report.h"
#include "print/print_job.h"

namespace vm::test {
namespace {

QStringList linesOf(const std::vector<std::pair<const char*, int>>& zips, int digits = 5) {
    ZipTally tally(digits);
    for (const auto& [zip, count] : zips) {
        tally.add(ZipTally::keyOf(QString::fromUtf8(zip)), std::uint64_t(count));
    }
    return tally.reportLines();
}

TEST(ZipCount, TalliesKeysIntoZipCodesOtherKeysAndBlank) {
    EXPECT_EQ(linesOf({{"12345", 2},
                       {"12345-6789", 1},
                       {"K1A 0B6", 1},
                       {"1234", 1},
                       {"", 3},
                       {"02134", 1234},
                       {"k1a 0x", 1},
                       {"1234A", 1}}),
              (QStringList{"02134     1,234", "12345     3", "1234A     1", "", "", "1234      1",
                           "K1A 0     2", "BLANK     3"}));
    EXPECT_EQ(linesOf({{"12345", 2}, {"12399", 1}, {"02134", 1}}, 3),
              (QStringList{"021       1", "123       3", "", ""}));
    // Nothing counted: no lines at all, no BLANK.
    EXPECT_TRUE(linesOf({}).isEmpty());
    EXPECT_EQ(ZipTally::reportLine("ABCDEFGHIJKL", 1234567), "ABCDEFGHIJ1,234,567");
}

class ZipRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Row> rows;
        for (int i = 0; i < 250; ++i) {
            rows.push_back(
                {{"ZIP", i % 2 ? "12345" : "02134-1111"}, {"LNAME", i < 200 ? "A" : "B"}});
        }
        rows.push_back({{"ZIP", "99999"}, {"ISDEL", "T"}});
        rows.push_back({{"ZIP", "99999"}, {"*", ""}});
        table_ = bulkTable(dir_, rows);
        ASSERT_TRUE(table_);
        table_->setOrder("ZIP");
        table_->go(7);
    }
    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
};

TEST_F(ZipRun, CountsTheRecordsTheQueryPasses) {
    table_->setQuery("LNAME = \"A\" .and. !ISDEL");
    std::optional<ZipTally> tally = ZipCountRun(*table_).run();
    ASSERT_TRUE(tally);
    EXPECT_EQ(tally->reportLines(), (QStringList{"02134     100", "12345     100", "", ""}));
    table_->setQuery("LNAME = \"Z\"");
    EXPECT_TRUE(ZipCountRun(*table_).run()->reportLines().isEmpty());
}

TEST_F(ZipRun, CancelLeavesOrderAndRecordAsTheyWere) {
    table_->setQuery("!ISDEL");
    ZipCountRun run(*table_);
    std::vector<std::uint32_t> seen;
    const std::optional<ZipTally> tally = run.run([&](std::uint32_t recNo) {
        seen.push_back(recNo);
        run.requestCancel();
    });
    EXPECT_FALSE(tally);
    EXPECT_EQ(seen, std::vector<std::uint32_t>{100});
    EXPECT_EQ(table_->orderTag(), "ZIP");
    EXPECT_EQ(table_->recNo(), 7u);
}

TEST(ZipReport, FillsFourColumnsAPageShadingEveryOtherLine) {
    QStringList lines;
    for (int i = 0; i < 400; ++i) {
        lines << ZipTally::reportLine(QString::number(10000 + i), std::uint64_t(i) * 1000);
    }
    PrintJob job;
    printZipReport(job, lines);
    const RecordedJob& done = job.recording();
    ASSERT_GE(done.pages.size(), 2u);
    EXPECT_EQ(done.title, "Velmontra");
    const std::vector<QString> first = done.pages[0].texts();
    EXPECT_EQ(first[0], "Zip Code Count Report");
    EXPECT_EQ(first[1], "Page 1");
    EXPECT_EQ(first[2], "10000");
    EXPECT_EQ(first[3], "0");
    EXPECT_EQ(first[5], "1,000");
    EXPECT_EQ(done.pages[1].texts()[1], "Page 2");
    // Every line printed once, in order, over the pages.
    QStringList keys;
    for (const RecordedPage& page : done.pages) {
        const std::vector<QString> texts = page.texts();
        for (std::size_t t = 2; t < texts.size(); t += 2) keys << texts[t];
    }
    ASSERT_EQ(keys.size(), lines.size());
    EXPECT_EQ(keys.last(), "10399");
    // Four columns: the lines' x positions take four values on page 1.
    std::set<double> columns;
    int shaded = 0;
    for (const DrawOp& op : done.pages[0].ops) {
        if (const auto* text = std::get_if<TextOp>(&op);
            text && text->text.size() == 5 && text->text.startsWith("10")) {
            columns.insert(text->at.x());
        }
        if (const auto* shape = std::get_if<ShapeOp>(&op); shape && !shape->outlined) ++shaded;
    }
    EXPECT_EQ(columns.size(), 4u);
    const int linesOnPage = int(first.size() - 2) / 2;
    EXPECT_NEAR(shaded, linesOnPage, 8);  // two cells on every other line
}

TEST(ZipReport, NoLinesGiveOnePageWithItsHeaderOnly) {
    PrintJob job;
    printZipReport(job, {});
    ASSERT_EQ(job.recording().pages.size(), 1u);
    EXPECT_EQ(job.recording().pages[0].texts(),
              (std::vector<QString>{"Zip Code Count Report", "Page 1"}));
}

}  // namespace
}  // namespace vm::test
