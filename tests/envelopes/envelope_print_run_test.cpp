// The envelope loop on a recorded job: a page a record with the layout at
// the feed's offset, counters advancing an envelope at a time, the preview
// outline on preview pages only, and Stop or Cancel ending the loop.
#include "envelopes/envelope_print_run.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "design/name_counter_layout.h"
#include "envelopes/envelope_feed.h"
#include "envelopes/envelope_sizes.h"
#include "labels/address_table_fixture.h"
#include "layout/single_labels.h"
#include "print/print_job.h"
#include "xbase/table.h"

using namespace vm;

namespace {

// The name at the layout's corner; the counter 1/2 inch below.
struct Layout : test::NameCounterLayout {
    Layout() : NameCounterLayout({0, 0}) {}
};

std::vector<const TextOp*> textsOf(const RecordedPage& page) {
    std::vector<const TextOp*> out;
    for (const DrawOp& op : page.ops) {
        if (const auto* text = std::get_if<TextOp>(&op)) out.push_back(text);
    }
    return out;
}

int outlines(const RecordedPage& page) {
    int n = 0;
    for (const DrawOp& op : page.ops) {
        const auto* shape = std::get_if<ShapeOp>(&op);
        if (shape && shape->pen.style == Qt::DotLine && shape->pen.color == QColor(255, 0, 0)) ++n;
    }
    return n;
}

class EnvelopeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = test::addressTable(dir_, {"Cole", "Dunn", "Eames", "Ford"});
        ASSERT_TRUE(table_);
    }
    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
    Layout layout_;
};

}  // namespace

TEST_F(EnvelopeRunTest, APageARecordWithTheLayoutWhereTheFeedPutsTheEnvelope) {
    // Letter paper turned wide, a #10 fed wide, face up, in the middle.
    EnvelopeFeed feed;
    feed.orientation = 1;
    feed.facing = 0;
    feed.position = 2;
    const QSizeF page(11, 8.5);
    PrintJob job(envelopePaper(page, true));
    EnvelopeRunSettings settings;
    settings.offset = envelopeOffset(feed, page, envelopeInches(20));
    ASSERT_EQ(QPointF(1.5, 2.1875), settings.offset);
    settings.preview = true;
    settings.unprintable = QMarginsF(0.25, 0.25, 0.25, 0.25);
    const EnvelopeRunResult result =
        runEnvelopes(job, layout_.objects(), *table_, settings, {}, {});
    EXPECT_EQ(4, result.envelopes);
    EXPECT_FALSE(result.stopped);
    const RecordedJob& recorded = job.recording();
    EXPECT_NEAR(11, recorded.pageWidth(), 1e-9);
    ASSERT_EQ(4u, recorded.pages.size());
    const QStringList names{"Cole", "Dunn", "Eames", "Ford"};
    for (int p = 0; p < 4; ++p) {
        const auto texts = textsOf(recorded.pages[std::size_t(p)]);
        ASSERT_EQ(2u, texts.size()) << p;
        EXPECT_EQ(names[p], texts[0]->text.trimmed());
        EXPECT_EQ(QString::number(p + 1), texts[1]->text.trimmed());
        // Objects at the layout's corner print at the offset.
        EXPECT_NEAR(1.5, texts[0]->at.x(), 0.02);
        EXPECT_GE(texts[0]->at.y(), 2.1875);
        EXPECT_LT(texts[0]->at.y(), 2.1875 + 0.25);
        EXPECT_EQ(1, outlines(recorded.pages[std::size_t(p)])) << p;
    }

    // Printed, the same run has no outline; only the current record: one page.
    table_->first();
    PrintJob printed(envelopePaper(page, true));
    settings.preview = false;
    settings.onlyCurrent = true;
    EXPECT_EQ(1, runEnvelopes(printed, layout_.objects(), *table_, settings, {}, {}).envelopes);
    ASSERT_EQ(1u, printed.recording().pages.size());
    EXPECT_EQ(0, outlines(printed.recording().pages[0]));
}

TEST_F(EnvelopeRunTest, StopAndCancelEndTheLoop) {
    PrintJob stopped(envelopePaper(envelopeInches(20), true));
    int yields = 0;
    EnvelopeRunResult result = runEnvelopes(
        stopped, layout_.objects(), *table_, {}, [&] { return yields >= 2; }, [&] { ++yields; });
    EXPECT_EQ(2, result.envelopes);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(2u, stopped.recording().pages.size());

    // Cancel aborts the job; the loop ends there instead of running on
    // through the records.
    table_->first();
    PrintJob cancelled(envelopePaper(envelopeInches(20), true));
    int visited = 0;
    result = runEnvelopes(cancelled, layout_.objects(), *table_, {}, {}, [&] {
        if (++visited == 1) cancelled.abort();
    });
    EXPECT_EQ(1, visited);
    EXPECT_EQ(1, result.envelopes);
    EXPECT_TRUE(cancelled.aborted());
}
