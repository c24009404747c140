// The report designer's arithmetic without its window: band width, rows,
// the page's limit on band heights, band use, the band rules, the ruler's
// ticks and the layout dialog's miniature page.
#include "reports/report_designer_layout.h"

#include <gtest/gtest.h>

#include "reports/report_band_rules.h"
#include "reports/report_miniature.h"
#include "reports/ruler.h"

using namespace vm;

namespace {

// Each test gets its own settings; ReportDesignerLayout writes band heights straight back into
// them, so the tests read s after each call.
ReportSettings letterPortrait() {
    return ReportSettings::newReport();  // 816 x 1056, margins 48, header and detail 33
}

}  // namespace

TEST(ReportDesignerLayout, BandsAreAQuarterInchNarrowerThanThePrintableWidth) {
    struct Case {
        ReportPaperKind paper;
        bool landscape;
        int leftRight;
        int width;
    };
    // A quarter inch is 24 pixels at 96 to the inch: Letter portrait gives 816 - 96 - 24 = 696,
    // and A4 landscape gives 1121 - 192 - 24 = 905.
    for (const Case c : {Case{ReportPaperKind::Letter, false, 48, 816 - 96 - 24},
                         Case{ReportPaperKind::A4, true, 96, 1121 - 192 - 24}}) {
        ReportSettings s = letterPortrait();
        s.setPage(c.paper, c.landscape);
        // The margins are set after setPage, so the layout measures from each case's own margins.
        s.leftMargin = s.rightMargin = c.leftRight;
        ReportDesignerLayout layout(s);
        EXPECT_EQ(c.width, layout.bandWidth());
        EXPECT_EQ(c.width, layout.rows().bands[0].width());
        // The ruler starts at the left margin, in inches: 48 / 96 = 0.5 and 96 / 96 = 1.0.
        EXPECT_DOUBLE_EQ(c.leftRight / 96.0, layout.rulerStartInch());
    }
}

TEST(ReportDesignerLayout, RowsStackRulerCaptionsBandsAndBarsFromTheTop) {
    ReportSettings s = letterPortrait();
    ReportDesignerLayout layout(s);
    // fitBands runs first, so the rows reflect the heights it settles on.
    layout.fitBands();
    ReportDesignerRows rows = layout.rows();
    // Each band sits under a 20-pixel caption and above a 5-pixel sizer. The ruler takes 0 to 33,
    // the header caption 33 to 53, the header 53 to 86, its sizer 86 to 91 and the detail caption
    // 91 to 111.
    EXPECT_EQ(QRect(0, 0, 696, 33), rows.ruler);
    EXPECT_EQ(QRect(0, 53, 696, 33), rows.bands[0]);  // under the header caption
    EXPECT_EQ(QRect(0, 86, 696, 5), rows.sizers[0]);
    EXPECT_EQ(QRect(0, 111, 696, 33), rows.bands[1]);  // detail
    EXPECT_EQ(0, rows.bands[2].height());              // memo not in use, footer neither
    EXPECT_EQ(0, rows.bands[3].height());
    // The area is the printable height, 1056 - 96 = 960, plus 100.
    EXPECT_EQ(QSize(696, 1056 - 96 + 100), rows.area);

    layout.setUsed(ReportBand::Memo, true);
    rows = layout.rows();
    // With the memo in use, its row follows the detail's sizer and caption at 144 + 5 + 20 = 169,
    // and the area grows by the memo's 33.
    EXPECT_EQ(QRect(0, 169, 696, 33), rows.bands[2]);
    EXPECT_EQ(QSize(696, 1056 - 96 + 33 + 100), rows.area);
}

TEST(ReportDesignerLayout, ABandInUseComesBackTwentyHighUnlessThePageIsFull) {
    ReportSettings s = letterPortrait();  // 960 printable
    ReportDesignerLayout layout(s);
    // Taking a band out of use sets its height to 0, and putting it back in use gives it 20.
    layout.setUsed(ReportBand::Header, false);
    EXPECT_EQ(0, s.headerHeight);
    layout.setUsed(ReportBand::Header, true);
    EXPECT_EQ(20, s.headerHeight);

    // The header and detail fill 950 of the 960 printable pixels, which leaves the footer less
    // than its usual 20.
    s.headerHeight = 900;
    s.detailHeight = 50;
    layout.setUsed(ReportBand::Footer, true);  // 10 pixels left on the page
    EXPECT_EQ(10, s.footerHeight);

    // While a bar is dragged, a band that reached 0 stays there.
    layout.beginDrag(ReportBand::Footer);
    layout.dragBy(-30);
    layout.fitBands();
    EXPECT_EQ(0, s.footerHeight);
    // endDrag ends the drag and reports which band was dragged; after it, fitBands gives the
    // emptied footer its 10 pixels back.
    EXPECT_EQ(ReportBand::Footer, layout.endDrag());
    layout.fitBands();
    EXPECT_EQ(10, s.footerHeight);
}

TEST(ReportDesignerLayout, DraggingABarStopsWhereThePageEnds) {
    ReportSettings s = letterPortrait();
    s.useFooter = true;
    ReportDesignerLayout layout(s);
    layout.beginDrag(ReportBand::Detail);
    layout.dragBy(40);
    // 33 + 40 = 73.
    EXPECT_EQ(73, s.detailHeight);
    layout.dragBy(5000);
    // The detail can grow only into what the header's 33 and the footer's 33 leave, 960 - 66 =
    // 894, with nothing over the page.
    EXPECT_EQ(960 - 33 - 33, s.detailHeight);
    EXPECT_EQ(0, layout.overflow());
    layout.dragBy(-5000);
    // Dragging up stops at 0, never below.
    EXPECT_EQ(0, s.detailHeight);
    EXPECT_EQ(ReportBand::Detail, layout.endDrag());
    EXPECT_FALSE(layout.dragging());
}

TEST(ReportDesignerLayout, SaveTakesBandsNoHigherThanZeroOutOfUse) {
    ReportSettings s = letterPortrait();
    s.useFooter = true;
    s.detailHeight = 0;
    ReportDesignerLayout layout(s);
    // dropEmptyBands reports whether any band is left in use. Here the detail, at 0, goes out of
    // use while the header and footer stay.
    EXPECT_TRUE(layout.dropEmptyBands());
    EXPECT_TRUE(s.useHeader && s.useFooter);
    EXPECT_FALSE(s.useDetail);

    s.headerHeight = s.footerHeight = 0;
    // With every height at 0 no band is left in use, so the result is false.
    EXPECT_FALSE(layout.dropEmptyBands());
    s.useMemo = true;  // the memo has no height of its own
    EXPECT_TRUE(layout.dropEmptyBands());
}

TEST(ReportBandRules, EachObjectKeepsToItsBands) {
    using enum TRPanelState;
    using enum TRPanelKind;
    const QString memo = "This object may only be used in the memo band";
    const QString detail = "This object may only be used in the detail band";
    const QString headerFooter = "This object may only be used in the header or footer bands";
    const QString header = "This object may only be used in the header band";
    struct Case {
        TRPanelState state;
        TRPanelKind kind;
        QString refusal;  // empty: allowed
    };
    for (const Case& c :
         {Case{psMultiLineDataLabel, rpkDetail, memo}, Case{psMultiLineDataLabel, rpkMemo, {}},
          Case{psDataLabel, rpkHeader, detail}, Case{psDataLabel, rpkDetail, {}},
          Case{psDateTime, rpkDetail, headerFooter}, Case{psPageNumber, rpkMemo, headerFooter},
          Case{psPageNumber, rpkFooter, {}}, Case{psImage, rpkFooter, header},
          Case{psImage, rpkHeader, {}}, Case{psLabel, rpkFooter, {}}}) {
        // bandRefusal gives a message or nothing. value_or turns nothing into the empty string
        // that the allowed cases expect, and a failure prints the tool and band as numbers.
        EXPECT_EQ(c.refusal, bandRefusal(c.state, c.kind).value_or(QString()))
            << int(c.state) << " on " << int(c.kind);
    }
    EXPECT_EQ((std::array{false, true, false}), drawingBandsFor(psDataLabel));
    EXPECT_EQ((std::array{true, false, false}), drawingBandsFor(psPageNumber));
    EXPECT_EQ((std::array{true, true, true}), drawingBandsFor(psPointing));
    // A tool with no entry, such as the rectangle, gets no array at all.
    EXPECT_FALSE(drawingBandsFor(psRectangle).has_value());
}

TEST(THRuler, TicksEverySixteenthWithHalfAndWholeInchesLonger) {
    // Starting half an inch in: the first tick is a half inch, the ninth 1.
    const std::vector<RulerMark> marks = rulerMarks(0.5, 100, 32);
    // A sixteenth of an inch is 6 pixels, so 100 pixels hold ticks at 0, 6, up to 96: 17 ticks in
    // all.
    ASSERT_EQ(17u, marks.size());
    EXPECT_EQ((RulerMark{0, 16, 0}), marks[0]);
    // A plain sixteenth tick is 8 long, half of a half-inch tick's 16; a whole inch takes the full
    // 32 and carries its number.
    EXPECT_EQ((RulerMark{6, 8, 0}), marks[1]);
    EXPECT_EQ((RulerMark{48, 32, 1}), marks[8]);
    EXPECT_EQ((RulerMark{96, 16, 0}), marks[16]);
    // The 0 is not written.
    EXPECT_EQ(0, rulerMarks(0, 10, 32).front().inch);
    // Inch 0 still gets the full length of 32, though its number is left off.
    EXPECT_EQ(32, rulerMarks(0, 10, 32).front().length);
}

TEST(ReportMiniature, TheLetterPageAtTwentyPixelsToTheInch) {
    ReportSettings s = letterPortrait();
    s.useFooter = true;
    const ReportMiniatureGeometry geometry(s);
    // At 20 pixels to the inch, Letter is 170 by 220, set 10 in from the corner.
    EXPECT_EQ(QRect(10, 10, 170, 220), geometry.pageRect());
    EXPECT_EQ(QRect(19, 19, 150, 200), geometry.printableRect());
    // A 33-pixel band is 6.875 pixels here and is drawn 6 high; the detail follows at 19 + 6 = 25.
    EXPECT_EQ(QRect(19, 19, 150, 6), geometry.bandRect(ReportBand::Header));
    EXPECT_EQ(QRect(19, 25, 150, 6), geometry.bandRect(ReportBand::Detail));
    // The footer sits at the foot of the printable area: 219 - 6 = 213.
    EXPECT_EQ(QRect(19, 213, 150, 6), geometry.bandRect(ReportBand::Footer));
    EXPECT_EQ(ReportBand::Detail, geometry.bandAt({50, 27}));
    // A point on the page that lies outside every band finds no band.
    EXPECT_FALSE(geometry.bandAt({50, 100}).has_value());
}
