// The label loop on a recorded job: which record lands at which position,
// copies, counters that count labels, a stop, and a mask with no position.
#include "labels/label_print_run.h"
#include "labels/memory_feed.h"

#include "design/name_counter_layout.h"

#include <gtest/gtest.h>

#include "layout/record_source.h"
#include "layout/single_labels.h"
#include "print/print_job.h"

using namespace vm;

namespace {

// Records named Name1, Name2, ...
class Records : public test::MemoryFeed {
public:
    explicit Records(int count) : MemoryFeed(count, QStringLiteral("Name")) {}
};

// "page:position text" for every text the job drew, the position found from
// where the text sits on the 3 x 10 default sheet.
std::vector<std::string> placed(const RecordedJob& job) {
    const LabelSheet sheet(LabelSetup::defaults());
    std::vector<std::string> out;
    for (std::size_t page = 0; page < job.pages.size(); ++page) {
        for (const DrawOp& op : job.pages[page].ops) {
            const auto* text = std::get_if<TextOp>(&op);
            if (!text) continue;
            for (int p = 0; p < sheet.positions(); ++p) {
                if (sheet.labelRect(p).contains(text->at)) {
                    out.push_back(std::to_string(page + 1) + ":" + std::to_string(p) + " " +
                                  text->text.toStdString());
                }
            }
        }
    }
    return out;
}

using Layout = test::NameCounterLayout;

}  // namespace

TEST(LabelPrintRun, PositionsCopiesAndCountersAcrossSheets) {
    Layout layout;
    layout.counter.setRepeatEach(2);  // one number per record at two copies
    auto run = std::make_optional<LabelPrintRun>(layout.objects(), LabelSetup::defaults(),
                                                 PositionMask::skipping(30, {0, 1, 2, 3, 4}), 2);
    PrintJob job;
    Records feed(14);
    const LabelRunResult result = run->run(job, feed);
    EXPECT_EQ(28, result.labels);
    EXPECT_EQ(14, result.records);
    ASSERT_EQ(2u, job.recording().pages.size());
    const std::vector<std::string> got = placed(job.recording());
    ASSERT_EQ(56u, got.size());
    EXPECT_EQ("1:5 Name1", got[0]);
    EXPECT_EQ("1:5 1", got[1]);
    EXPECT_EQ("1:6 Name1", got[2]);
    EXPECT_EQ("1:6 1", got[3]);
    EXPECT_EQ("1:7 Name2", got[4]);
    EXPECT_EQ("1:7 2", got[5]);
    EXPECT_EQ("1:29 Name13", got[48]);  // 25 positions a sheet, two labels a record
    EXPECT_EQ("2:5 Name13", got[50]);   // the next sheet leaves the same five out
    EXPECT_EQ("2:7 14", got[55]);
    // The objects are given back to their own host afterwards.
    EXPECT_NE(nullptr, layout.name.host());
    run.reset();
    EXPECT_EQ(nullptr, layout.name.host());
}

TEST(LabelPrintRun, AStopEndsAfterTheLabelAndNoPositionPrintsNothing) {
    Layout layout;
    LabelPrintRun run(layout.objects(), LabelSetup::defaults(), PositionMask(30), 1);
    int seen = 0;
    run.setStopCheck([&] { return ++seen == 40; });
    PrintJob job;
    Records feed(100);
    const LabelRunResult stopped = run.run(job, feed);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(40, stopped.labels);
    EXPECT_EQ(2u, job.recording().pages.size());

    LabelPrintRun none(layout.objects(), LabelSetup::defaults(),
                       PositionMask::skipping(3, {0, 1, 2}), 1);
    PrintJob empty;
    Records few(3);
    // The mask is fitted to the sheet: positions beyond the three given are
    // selected, so this run prints.
    EXPECT_EQ(3, none.run(empty, few).labels);
    PositionMask nothing(30);
    nothing.setAll(false);
    LabelPrintRun refused(layout.objects(), LabelSetup::defaults(), nothing, 1);
    PrintJob job3;
    Records more(3);
    const LabelRunResult result = refused.run(job3, more);
    EXPECT_EQ(LabelPrintRun::noPositionMessage(), result.error);
    EXPECT_EQ(0, result.labels);

    Records zero(0);
    PrintJob job4;
    EXPECT_EQ(0, LabelPrintRun(layout.objects(), LabelSetup::defaults(), PositionMask(30), 1)
                     .run(job4, zero)
                     .labels);
}

// Presort headings take a position of their own, print no copies and no
// record, and sit a third of a pitch down in their label.
TEST(LabelPrintRun, HeadingsUseAPositionOfTheirOwn) {
    class WithHeadings : public Records {
    public:
        WithHeadings() : Records(2) {}
        bool atEnd() const override { return step_ >= 4; }
        void advance() override {
            if (heading().isEmpty()) Records::advance();
            ++step_;
        }
        QString heading() const override {
            return step_ == 0   ? QStringLiteral("** ADC ALBANY NY 120")
                   : step_ == 2 ? QStringLiteral("** Unknown")
                                : QString();
        }

    private:
        int step_ = 0;
    };
    Layout layout;
    LabelPrintRun run(layout.objects(), LabelSetup::defaults(), PositionMask(30), 2);
    PrintJob job;
    WithHeadings feed;
    const LabelRunResult result = run.run(job, feed);
    EXPECT_EQ(2, result.headings);
    EXPECT_EQ(4, result.labels);
    const std::vector<std::string> got = placed(job.recording());
    ASSERT_EQ(10u, got.size());
    EXPECT_EQ("1:0 ** ADC ALBANY NY 120", got[0]);
    EXPECT_EQ("1:1 Name1", got[1]);
    EXPECT_EQ("1:2 Name1", got[3]);  // the copy (each label: name, counter)
    EXPECT_EQ("1:3 ** Unknown", got[5]);
    EXPECT_EQ("1:4 Name2", got[6]);
    const auto* first = std::get_if<TextOp>(&job.recording().pages[0].ops.front());
    ASSERT_NE(nullptr, first);
    EXPECT_NEAR(0.188 + 0.15, first->at.x(), 1e-9);
    EXPECT_NEAR(0.5 + 1.0 / 3, first->at.y(), 1e-9);
}
