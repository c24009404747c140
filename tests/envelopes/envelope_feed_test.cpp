#include "envelopes/envelope_feed.h"

#include <gtest/gtest.h>

#include <QTransform>

#include "core/test_support.h"
#include "envelopes/envelope_sizes.h"
#include "envelopes/feed_picture.h"

using namespace vm;

namespace {

constexpr int kPortrait = 0;
constexpr int kLandscape = 1;
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCenter = 2;

const QSizeF kLetterPortrait(8.5, 11);
const QSizeF kLetterLandscape(11, 8.5);
const QSizeF kTen(9.5, 4.125);
const QSizeF kSixThreeQuarters(6.5, 3.625);

EnvelopeFeed feed(int orientation, int facing, int position, bool clockwise) {
    EnvelopeFeed f;
    f.orientation = orientation;
    f.facing = facing;
    f.position = position;
    f.clockWiseRotation = clockwise;
    return f;
}

// Each row gives the offsets for Left, Right and Center.
struct OffsetRow {
    QSizeF page;
    QSizeF envelope;
    int orientation;
    int facing;
    bool clockwise;
    QPointF left, right, center;
};

const OffsetRow kOffsets[] = {
    // Letter portrait, #10: wider than the page, so nothing across.
    {kLetterPortrait, kTen, kPortrait, kUp, false, {0, 0}, {0, 0}, {0, 0}},
    {kLetterPortrait, kTen, kPortrait, kUp, true, {0, 0}, {0, 0}, {0, 0}},
    {kLetterPortrait, kTen, kPortrait, kDown, false, {0, 0}, {0, 0}, {0, 0}},
    {kLetterPortrait, kTen, kPortrait, kDown, true, {0, 0}, {0, 0}, {0, 0}},
    {kLetterPortrait, kTen, kLandscape, kUp, false, {0, 0}, {0, 6.875}, {0, 3.4375}},
    {kLetterPortrait, kTen, kLandscape, kUp, true, {0, 0}, {0, 6.875}, {0, 3.4375}},
    {kLetterPortrait, kTen, kLandscape, kDown, false, {0, 6.875}, {0, 0}, {0, 3.4375}},
    {kLetterPortrait, kTen, kLandscape, kDown, true, {0, 6.875}, {0, 0}, {0, 3.4375}},
    // Letter portrait, 6 3/4.
    {kLetterPortrait, kSixThreeQuarters, kPortrait, kUp, false, {0, 0}, {2, 0}, {1, 0}},
    {kLetterPortrait, kSixThreeQuarters, kPortrait, kUp, true, {0, 0}, {2, 0}, {1, 0}},
    {kLetterPortrait, kSixThreeQuarters, kPortrait, kDown, false, {2, 0}, {0, 0}, {1, 0}},
    {kLetterPortrait, kSixThreeQuarters, kPortrait, kDown, true, {2, 0}, {0, 0}, {1, 0}},
    {kLetterPortrait, kSixThreeQuarters, kLandscape, kUp, false, {2, 0}, {2, 7.375}, {2, 3.6875}},
    {kLetterPortrait, kSixThreeQuarters, kLandscape, kUp, true, {0, 0}, {0, 7.375}, {0, 3.6875}},
    {kLetterPortrait, kSixThreeQuarters, kLandscape, kDown, false, {2, 7.375}, {2, 0}, {2, 3.6875}},
    {kLetterPortrait, kSixThreeQuarters, kLandscape, kDown, true, {0, 7.375}, {0, 0}, {0, 3.6875}},
    // Letter landscape, #10.
    {kLetterLandscape, kTen, kPortrait, kUp, false, {0, 0}, {1.5, 0}, {0.75, 0}},
    {kLetterLandscape, kTen, kPortrait, kUp, true, {0, 0}, {1.5, 0}, {0.75, 0}},
    {kLetterLandscape, kTen, kPortrait, kDown, false, {1.5, 0}, {0, 0}, {0.75, 0}},
    {kLetterLandscape, kTen, kPortrait, kDown, true, {1.5, 0}, {0, 0}, {0.75, 0}},
    {kLetterLandscape, kTen, kLandscape, kUp, false, {1.5, 0}, {1.5, 4.375}, {1.5, 2.1875}},
    {kLetterLandscape, kTen, kLandscape, kUp, true, {0, 0}, {0, 4.375}, {0, 2.1875}},
    {kLetterLandscape, kTen, kLandscape, kDown, false, {1.5, 4.375}, {1.5, 0}, {1.5, 2.1875}},
    {kLetterLandscape, kTen, kLandscape, kDown, true, {0, 4.375}, {0, 0}, {0, 2.1875}},
    // Letter landscape, 6 3/4.
    {kLetterLandscape, kSixThreeQuarters, kPortrait, kUp, false, {0, 0}, {4.5, 0}, {2.25, 0}},
    {kLetterLandscape, kSixThreeQuarters, kPortrait, kUp, true, {0, 0}, {4.5, 0}, {2.25, 0}},
    {kLetterLandscape, kSixThreeQuarters, kPortrait, kDown, false, {4.5, 0}, {0, 0}, {2.25, 0}},
    {kLetterLandscape, kSixThreeQuarters, kPortrait, kDown, true, {4.5, 0}, {0, 0}, {2.25, 0}},
    {kLetterLandscape,
     kSixThreeQuarters,
     kLandscape,
     kUp,
     false,
     {4.5, 0},
     {4.5, 4.875},
     {4.5, 2.4375}},
    {kLetterLandscape, kSixThreeQuarters, kLandscape, kUp, true, {0, 0}, {0, 4.875}, {0, 2.4375}},
    {kLetterLandscape,
     kSixThreeQuarters,
     kLandscape,
     kDown,
     false,
     {4.5, 4.875},
     {4.5, 0},
     {4.5, 2.4375}},
    {kLetterLandscape, kSixThreeQuarters, kLandscape, kDown, true, {0, 4.875}, {0, 0}, {0, 2.4375}},
};

void expectNear(QPointF expected, QPointF actual, const std::string& where) {
    EXPECT_NEAR(expected.x(), actual.x(), 1e-9) << where;
    EXPECT_NEAR(expected.y(), actual.y(), 1e-9) << where;
}

std::vector<EnvelopeFeed> everyFeed() {
    std::vector<EnvelopeFeed> feeds;
    for (int orientation : {kPortrait, kLandscape}) {
        for (int facing : {kUp, kDown}) {
            for (int position : {kLeft, kRight, kCenter}) {
                for (bool clockwise : {false, true}) {
                    feeds.push_back(feed(orientation, facing, position, clockwise));
                }
            }
        }
    }
    return feeds;
}

}  // namespace

TEST(EnvelopeOffset, FollowsTheFeedForEveryCombination) {
    for (const OffsetRow& row : kOffsets) {
        const std::pair<int, QPointF> byPosition[] = {
            {kLeft, row.left}, {kRight, row.right}, {kCenter, row.center}};
        for (const auto& [position, expected] : byPosition) {
            const EnvelopeFeed f = feed(row.orientation, row.facing, position, row.clockwise);
            const std::string where = "page " + std::to_string(row.page.width()) + " envelope " +
                                      std::to_string(row.envelope.width()) + " orientation " +
                                      std::to_string(row.orientation) + " facing " +
                                      std::to_string(row.facing) + " position " +
                                      std::to_string(position) + " clockwise " +
                                      std::to_string(row.clockwise);
            expectNear(expected, envelopeOffset(f, row.page, row.envelope), where);
        }
    }
}

TEST(EnvelopeOffset, WorkedExamples) {
    // Portrait, Up, Right: #10 overhangs letter, so 0; 6 3/4 leaves 2 inches.
    EXPECT_EQ(QPointF(0, 0), envelopeOffset(feed(kPortrait, kUp, kRight, false), kLetterPortrait,
                                            envelopeInches(kEnvelope10)));
    EXPECT_EQ(QPointF(2, 0), envelopeOffset(feed(kPortrait, kUp, kRight, false), kLetterPortrait,
                                            envelopeInches(38)));
    EXPECT_EQ(QPointF(1.5, 2.1875),
              envelopeOffset(feed(kLandscape, kUp, kCenter, false), kLetterLandscape, kTen));
    EXPECT_EQ(QPointF(0, 2.1875),
              envelopeOffset(feed(kLandscape, kUp, kCenter, true), kLetterLandscape, kTen));
    EXPECT_EQ(QPointF(1.5, 8.5 - 4.125),
              envelopeOffset(feed(kLandscape, kDown, kLeft, false), kLetterLandscape, kTen));
    EXPECT_EQ(QPointF(1.5, 0),
              envelopeOffset(feed(kLandscape, kDown, kRight, false), kLetterLandscape, kTen));
}

TEST(EnvelopeOffset, APageTheSizeOfTheEnvelopeTakesItAtTheCorner) {
    // Equal to the tenth of an inch, whatever the feed; a tenth more is a
    // different page.
    for (const EnvelopeFeed& f : everyFeed()) {
        EXPECT_EQ(QPointF(0, 0), envelopeOffset(f, QSizeF(9.5, 4.125), kTen));
        EXPECT_EQ(QPointF(0, 0), envelopeOffset(f, QSizeF(9.54, 4.19), kTen));
    }
    const QPointF apart =
        envelopeOffset(feed(kLandscape, kUp, kCenter, false), QSizeF(9.6, 4.125), kTen);
    EXPECT_NEAR(0.1, apart.x(), 1e-9);
}

TEST(PaperFeedDescription, NamesEachSettingOnItsOwnLine) {
    const struct {
        EnvelopeFeed feed;
        const char* text;
    } cases[] = {
        {feed(kPortrait, kUp, kLeft, false),
         "Position: Left\r\nOrientation : Portrait\r\nFacing Up"},
        {feed(kLandscape, kDown, kRight, false),
         "Position: Right\r\nOrientation : Landscape\r\nFacing Down"},
        {feed(kLandscape, kDown, kCenter, true),
         "Position: Center\r\nOrientation : Landscape\r\nClockwise Rotation\r\nFacing Down"},
        {feed(kPortrait, kUp, kCenter, true),
         "Position: Center\r\nOrientation : Portrait\r\nClockwise Rotation\r\nFacing Up"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), paperFeedDescription(c.feed));
}

TEST(PageSizeMismatch, MoreThanAnInchAcrossOrDownWarns) {
    const struct {
        QSizeF page;
        bool warns;
    } cases[] = {
        {{9.5, 4.125}, false}, {{10.5, 4.125}, false}, {{10.51, 4.125}, true},
        {{8.5, 4.125}, false}, {{8.49, 4.125}, true},  {{9.5, 5.125}, false},
        {{9.5, 5.135}, true},  {{9.5, 3.125}, false},  {{9.5, 3.11}, true},
        {{8.5, 11}, true},     {{11, 8.5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.warns, pageSizeMismatch(kTen, c.page))
            << c.page.width() << " x " << c.page.height();
    }
    EXPECT_TRUE(QString::fromUtf8(kPageSizeWarning)
                    .startsWith("WARNING: Printer PAPER SIZE and ORIENTATION do not match"));
}

TEST(FeedPicture, TheEnvelopeSitsAtTheTopByPosition) {
    const struct {
        int orientation;
        int position;
        QRect rect;
    } cases[] = {
        {kPortrait, kLeft, {2, 2, 60, 36}},    {kPortrait, kRight, {38, 2, 60, 36}},
        {kPortrait, kCenter, {20, 2, 60, 36}}, {kLandscape, kLeft, {2, 2, 36, 60}},
        {kLandscape, kRight, {62, 2, 36, 60}}, {kLandscape, kCenter, {32, 2, 36, 60}},
    };
    for (const auto& c : cases) {
        for (int facing : {kUp, kDown}) {
            const EnvelopeFeed f = feed(c.orientation, facing, c.position, false);
            EXPECT_EQ(c.rect, feedEnvelopeRect(f)) << c.orientation << " " << c.position;
            const QImage picture = feedPicture(f);
            EXPECT_EQ(QSize(100, 127), picture.size());
            // The page shows the envelope picture exactly where the rule puts it.
            EXPECT_EQ(feedEnvelopePicture(f), picture.copy(c.rect));
        }
    }
}

TEST(FeedPicture, FrontOrBackAndTurnedByTheRotation) {
    for (int facing : {kUp, kDown}) {
        const QImage lying = feedEnvelopePicture(feed(kPortrait, facing, kLeft, false));
        const QImage clockwise = feedEnvelopePicture(feed(kLandscape, facing, kLeft, true));
        const QImage anticlockwise = feedEnvelopePicture(feed(kLandscape, facing, kLeft, false));
        EXPECT_EQ(QSize(60, 36), lying.size());
        EXPECT_EQ(QSize(36, 60), clockwise.size());
        EXPECT_NE(clockwise, anticlockwise);
        // Standing up either way, it is the lying envelope turned a quarter.
        EXPECT_EQ(lying, clockwise.transformed(QTransform().rotate(-90)));
        EXPECT_EQ(lying, anticlockwise.transformed(QTransform().rotate(90)));
    }
    EXPECT_NE(feedEnvelopePicture(feed(kPortrait, kUp, kLeft, false)),
              feedEnvelopePicture(feed(kPortrait, kDown, kLeft, false)));
}
