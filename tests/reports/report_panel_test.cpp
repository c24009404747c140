// A report band: the objects each tool places, the band rules, a press on a
// band that takes no drawing, pulling objects in and cleaning up.
#include "reports/report_panel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/messages.h"
#include "design/scripted_runner.h"
#include "layout/graphic_control.h"
#include "layout/line_shape.h"
#include "layout/shapes.h"

using namespace vm;

namespace {

// A single band, 600 by 33, with a runner in place. place picks a tool, drops a rectangle on the
// band and returns the new object, or null when nothing was added.
struct Band {
    explicit Band(TRPanelKind kind) : panel(kind) { panel.resize(600, 33); }
    // The default rectangle is 5 by 5, the size of a click rather than a drag.
    TGGraphicControl* place(TRPanelState state, QRect rect = QRect(10, 5, 5, 5)) {
        panel.setPanelState(state);
        const std::size_t before = panel.objects().size();
        panel.dropObject(rect);
        return panel.objects().size() > before ? panel.objects().back() : nullptr;
    }
    test::ScriptedRunner runner;  // every dialog of a new object cancelled
    TReportPanel panel;
};

}  // namespace

TEST(TReportPanel, EachToolPlacesItsReportObject) {
    using enum TRPanelState;
    struct Case {
        TRPanelState state;
        TRPanelKind kind;
        const char* className;
    };
    // Each tool, on a band that allows it, makes its object even though its dialog is cancelled;
    // the rectangle and the round rectangle share one class.
    for (const Case& c : {Case{psLine, TRPanelKind::rpkFooter, "TGLineShape"},
                          Case{psRectangle, TRPanelKind::rpkDetail, "Trpshapes"},
                          Case{psRoundRectangle, TRPanelKind::rpkHeader, "Trpshapes"},
                          Case{psDateTime, TRPanelKind::rpkFooter, "TGDateTimeLabel"},
                          Case{psPageNumber, TRPanelKind::rpkHeader, "TGPageNumberLabel"},
                          Case{psImage, TRPanelKind::rpkHeader, "TGImage"},
                          Case{psDataLabel, TRPanelKind::rpkDetail, "TGPDLabel"},
                          Case{psMultiLineDataLabel, TRPanelKind::rpkMemo, "TGDMultiLineLabel"}}) {
        Band band(c.kind);
        const TGGraphicControl* placed = band.place(c.state);
        ASSERT_NE(nullptr, placed) << c.className;
        EXPECT_EQ(QLatin1String(c.className), placed->className());
    }
    // A click makes a line 50 wide across the band, and a round rectangle.
    Band band(TRPanelKind::rpkDetail);
    const auto* line = static_cast<TGLineShape*>(band.place(psLine));
    EXPECT_EQ(TLineStyle::stHorizontal, line->lineStyle());
    EXPECT_EQ(QRect(10, 5, 50, 15), line->bounds());
    EXPECT_EQ(TShapeType::stRoundRect,
              static_cast<Trpshapes*>(band.place(psRoundRectangle))->shape());
}

TEST(TReportPanel, AnObjectOfAnotherBandIsRefusedWithItsMessage) {
    using enum TRPanelState;
    struct Case {
        TRPanelState state;
        TRPanelKind kind;
    };
    for (const Case& c :
         {Case{psDateTime, TRPanelKind::rpkDetail}, Case{psDataLabel, TRPanelKind::rpkFooter},
          Case{psImage, TRPanelKind::rpkDetail}}) {
        // The message script is made before the band, so the refusal message is caught.
        MessageScript messages;
        Band band(c.kind);
        EXPECT_EQ(nullptr, band.place(c.state));
        // The refusal shows exactly the band rule's message and beeps once.
        EXPECT_EQ(QStringList{*bandRefusal(c.state, c.kind)}, messages.texts());
        EXPECT_EQ(1, band.panel.beeps());
    }
}

TEST(TReportPanel, APressOnABandThatTakesNoDrawingOnlyBeeps) {
    Band band(TRPanelKind::rpkHeader);
    band.panel.show();
    QSignalSpy pressed(&band.panel, &TReportPanel::controlMouseDown);
    band.panel.setPanelState(TRPanelState::psRectangle);
    band.panel.setAcceptsDrawing(false);
    // With drawing refused, the press and release only beep, but controlMouseDown is still sent.
    QTest::mousePress(&band.panel, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(&band.panel, Qt::LeftButton, {}, QPoint(80, 25));
    EXPECT_EQ(1, band.panel.beeps());
    EXPECT_TRUE(band.panel.objects().empty());
    EXPECT_EQ(1, pressed.count());

    // Once drawing is accepted, the same drag makes an object and sends the signal again.
    band.panel.setAcceptsDrawing(true);
    QTest::mousePress(&band.panel, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(&band.panel, Qt::LeftButton, {}, QPoint(80, 25));
    EXPECT_EQ(1u, band.panel.objects().size());
    EXPECT_EQ(2, pressed.count());
}

TEST(TReportPanel, PullInPutsObjectsOnTheEdgesAndCleanUpDropsThoseFarBeyond) {
    Band band(TRPanelKind::rpkDetail);
    band.panel.resize(600, 40);
    // One object lies below the 40-high band, one past the 600 width, and one inside.
    const QRect placed[] = {QRect(10, 60, 20, 20), QRect(700, 5, 20, 20), QRect(10, 5, 20, 20)};
    for (const QRect& r : placed) band.panel.addObject(std::make_unique<Trpshapes>(), r);
    band.panel.selection().selectAll(band.panel.objects());
    band.panel.pullObjectsIn();
    std::vector<QPoint> corners;
    for (const TGGraphicControl* o : band.panel.objects()) corners.push_back(o->bounds().topLeft());
    // Pulling in moves the top or the left onto the edge, 60 to 40 and 700 to 600. It leaves the
    // inside object alone and clears the selection.
    EXPECT_EQ((std::vector<QPoint>{{10, 40}, {600, 5}, {10, 5}}), corners);
    EXPECT_TRUE(band.panel.selection().empty());

    // 10 pixels beyond an edge is kept, 11 is not.
    band.panel.clearAll();
    for (const QRect& r : {QRect(10, 50, 20, 20), QRect(10, 51, 20, 20), QRect(610, 5, 20, 20),
                           QRect(611, 5, 20, 20)}) {
        band.panel.addObject(std::make_unique<Trpshapes>(), r);
    }
    // removeObjectsOffBand keeps an object whose corner is at most 10 beyond the height of 40 or
    // the width of 600.
    band.panel.removeObjectsOffBand();
    std::vector<QPoint> kept;
    for (const TGGraphicControl* o : band.panel.objects()) kept.push_back(o->bounds().topLeft());
    EXPECT_EQ((std::vector<QPoint>{{10, 50}, {610, 5}}), kept);
}
