// The envelope design window: the surface at the envelope's size, the
// tools, the zoom steps, the postal template and printer edges, Change
// Size, and Save offered only after a change.
#include "envelopes/envelope_design_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "envelopes/envelope_size_dialog.h"
#include "layout/graphic_control.h"
#include "layout/shapes.h"

using namespace vm;
using test::clickButton;

namespace {

struct OpenScreen {
    explicit OpenScreen(int paperNumber, const QString& description = QStringLiteral("Invoices"))
        : screen(description, paperNumber) {
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }
    TEnvelopePanel& surface() { return screen.surface(); }
    bool saveVisible() {
        return screen.findChild<QPushButton*>(QStringLiteral("SaveButton"))->isVisible();
    }
    TEnvelopeDesignScreen screen;
};

void clickAt(QWidget& surface, QPoint at) {
    QTest::mousePress(&surface, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, at);
}

}  // namespace

TEST(EnvelopeDesign, TheSurfaceIsTheEnvelopeAndAClickPlacesASmallRectangle) {
    OpenScreen open(37);  // Monarch
    EXPECT_EQ(QSize(720, 372), open.surface().size());
    EXPECT_FALSE(open.saveVisible());

    clickButton(open.screen, "DrawRectanglebutton");
    EXPECT_EQ(TLPanelState::psRectangle, open.surface().panelState());
    clickAt(open.surface(), QPoint(100, 40));
    ASSERT_EQ(1u, open.surface().objects().size());
    EXPECT_EQ(QRect(100, 40, 50, 15), open.surface().objects().front()->bounds());
    EXPECT_EQ(QStringLiteral("TGLabelShapes"), open.surface().objects().front()->className());
    // The tool goes back to the pointer, and the change offers Save.
    EXPECT_EQ(TLPanelState::psPointing, open.surface().panelState());
    EXPECT_TRUE(test::child<QAbstractButton>(open.screen, "Pointerbutton")->isChecked());
    EXPECT_TRUE(open.saveVisible());
}

TEST(EnvelopeDesign, TheFimToolPlacesAFimAndTheLabelOnlyToolsAreNotOffered) {
    OpenScreen open(20);
    clickButton(open.screen, "DrawFIMBarcodeButton");
    clickAt(open.surface(), QPoint(600, 2));
    ASSERT_EQ(1u, open.surface().objects().size());
    EXPECT_EQ(QStringLiteral("TGFIMBarCode"), open.surface().objects().front()->className());
    for (const char* name : {"DrawCounterbutton", "DrawSymbolButton", "DrawMemoFieldButton"}) {
        EXPECT_EQ(nullptr, open.screen.findChild<QWidget*>(QLatin1String(name))) << name;
    }
    open.surface().setPanelState(TLPanelState::psCounterLabel);
    EXPECT_EQ(TLPanelState::psPointing, open.surface().panelState());
}

TEST(EnvelopeDesign, ZoomStepsFromSixtyToOneHundredFortyPercent) {
    OpenScreen open(20);
    auto* caption = test::child<QLabel>(open.screen, "ZoomCaption");
    QStringList in, out;
    for (int i = 0; i < 6; ++i) {
        clickButton(open.screen, "ZoomSpinnerUp");
        in << caption->text();
    }
    EXPECT_EQ((QStringList{"110%", "120%", "130%", "140%", "140%", "140%"}), in);
    EXPECT_EQ(QSize(1277, 554), open.surface().size());
    for (int i = 0; i < 10; ++i) {
        clickButton(open.screen, "ZoomSpinnerDown");
        out << caption->text();
    }
    EXPECT_EQ(
        (QStringList{"130%", "120%", "110%", "100%", "90%", "80%", "70%", "60%", "60%", "60%"}),
        out);
    EXPECT_EQ(QSize(547, 238), open.surface().size());
    // Zooming is no change to save.
    EXPECT_FALSE(open.saveVisible());
}

TEST(EnvelopeDesign, ChangeSizeBringsObjectsBackOntoTheSmallerEnvelope) {
    OpenScreen open(20);  // #10: 912 x 396
    for (const QRect r :
         {QRect(860, 10, 40, 20), QRect(10, 380, 40, 12), QRect(100, 100, 40, 20)}) {
        // Each drop takes the window back to the pointer.
        open.surface().setPanelState(TLPanelState::psRectangle);
        open.surface().dropObject(r);
    }
    test::ScriptedRunner runner;
    runner.steps = {[](QDialog& dialog) {
        // Preset to #10; the user picks #9.
        auto* sizes = dialog.findChild<QListWidget*>(QStringLiteral("ListOfSizes"));
        EXPECT_EQ(1, sizes->currentRow());
        sizes->setCurrentRow(0);
        clickButton(dialog, "OkButton");
        return dialog.result() == QDialog::Accepted;
    }};
    clickButton(open.screen, "ChangeLayoutButton");
    EXPECT_EQ(19, open.screen.design().paperNumber());
    EXPECT_EQ(QSize(852, 372), open.surface().size());  // 8.875 x 3.875
    std::vector<QPoint> corners;
    for (const TGGraphicControl* o : open.surface().objects())
        corners.push_back(o->bounds().topLeft());
    EXPECT_EQ((std::vector<QPoint>{{832, 10}, {10, 362}, {100, 100}}), corners);
    EXPECT_TRUE(open.saveVisible());
}

TEST(EnvelopeDesign, SaveKeepsFiftyCharactersOfTheDescriptionAndDropsStrayObjects) {
    OpenScreen open(20);
    auto* edit = test::child<QLineEdit>(open.screen, "LabelSetupDescription");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString(60, QLatin1Char('x')) + QStringLiteral("yz"));
    EXPECT_EQ(60, edit->text().size());
    EXPECT_TRUE(open.saveVisible());
    open.surface().addObject(std::make_unique<TGLabelShapes>(), QRect(2000, 10, 40, 20));
    clickButton(open.screen, "SaveButton");
    EXPECT_EQ(QDialog::Accepted, open.screen.result());
    EXPECT_EQ(QString(50, QLatin1Char('x')), open.screen.design().description());
    EXPECT_TRUE(open.surface().objects().empty());
}

TEST(EnvelopePanel, TheTemplateAreasFollowTheEnvelopeAndTheZoom) {
    TEnvelopePanel panel;
    panel.resize(912, 396);  // #10 at 100 %
    const auto rects = [&panel] {
        std::vector<QRect> r;
        for (const auto& area : panel.templateAreas()) r.push_back(area.rect);
        return r;
    };
    const auto corners = [](int l, int t, int r, int b) {
        return QRect(QPoint(l, t), QPoint(r, b));
    };
    EXPECT_EQ((std::vector<QRect>{corners(1, 1, 456, 132), corners(528, 336, 864, 395),
                                  corners(48, 132, 864, 336), corners(624, 1, 720, 60)}),
              rects());
    EXPECT_EQ(QStringLiteral("[Barcode Clear Zone]"), panel.templateAreas()[1].caption);
    // Wider than 10 1/4 inches: the address area is 9 3/4 inches from the right.
    panel.resize(1104, 480);  // #14
    EXPECT_EQ(corners(168, 216, 1056, 420), rects()[2]);

    panel.setPrinterGeometry(PrinterGeometry::fromInches({9.5, 4.125}, {0.25, 0.1, 0.25, 0.5}));
    EXPECT_EQ(corners(24, 9, 888, 348), panel.printableOutline());
    panel.setZoom(0.5);
    EXPECT_EQ(corners(12, 4, 444, 174), panel.printableOutline());
}

TEST(TChooseEnvelopeLayout, PresetsTheSizeAndGivesTheChosenOneBack) {
    struct Case {
        int given, row;
    };
    for (const Case c : {Case{37, 14}, Case{19, 0}, Case{999, 0}, Case{38, 15}}) {
        TChooseEnvelopeLayout chooser(c.given);
        auto* sizes = chooser.findChild<QListWidget*>(QStringLiteral("ListOfSizes"));
        ASSERT_EQ(16, sizes->count());
        EXPECT_EQ(c.row, sizes->currentRow()) << c.given;
    }
    TChooseEnvelopeLayout chooser(20);
    chooser.findChild<QListWidget*>(QStringLiteral("ListOfSizes"))->setCurrentRow(7);
    clickButton(chooser, "OkButton");
    EXPECT_EQ(30, chooser.paperNumber());
    TChooseEnvelopeLayout cancelled(20);
    cancelled.findChild<QListWidget*>(QStringLiteral("ListOfSizes"))->setCurrentRow(7);
    clickButton(cancelled, "CancelButton");
    EXPECT_EQ(QDialog::Rejected, cancelled.result());
}
