// The report designer window, offscreen: the tools and the bands that take
// them, the use boxes, the drag bars, the memo area, the default font,
// Change Layout, Save, and a report kept through its layout file.
#include "reports/report_designer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/preview_records.h"
#include "design/scripted_runner.h"
#include "layout/graphic_control.h"
#include "layout/line_shape.h"
#include "layout/shapes.h"
#include "layout/single_labels.h"
#include "reports/report_design_area.h"

using namespace vm;
using test::clickButton;

namespace {

// Address records in memory, each with its last name and memo.
class FakeRecords : public PreviewRecords {
public:
    // Each row is a fresh address record, with LNAME set to the given name and MEMO to "Memo of "
    // plus that name, which the memo test compares against.
    explicit FakeRecords(const QStringList& lastNames) {
        for (const QString& name : lastNames) {
            MemoryRecord record = MemoryRecord::addressRecord();
            record.set(QStringLiteral("LNAME"), name);
            record.set(QStringLiteral("MEMO"), QStringLiteral("Memo of ") + name);
            rows_.push_back(record);
        }
    }
    const RecordSource* record() const override { return &rows_[at_]; }
    void first() override { at_ = 0; }
    // The cursor stays inside the rows: prior stops at the first row, and next and last stop at
    // the final one.
    void prior() override { at_ = at_ > 0 ? at_ - 1 : 0; }
    void next() override { at_ = std::min(at_ + 1, rows_.size() - 1); }
    void last() override { at_ = rows_.size() - 1; }

private:
    std::vector<MemoryRecord> rows_;
    std::size_t at_ = 0;
};

// Makes an object of the given class at the given bounds and returns it as the base type that the
// band lists hold.
template <class Object>
std::unique_ptr<TGGraphicControl> object(QRect bounds) {
    auto made = std::make_unique<Object>();
    made->setBounds(bounds);
    return made;
}

// Opens a designer on a layout and, optionally, on records. The runner lists the dialogs opened
// and plays steps on them, and messages collects message texts; both are declared before the
// designer, so they are built first and outlive it.
struct OpenDesigner {
    explicit OpenDesigner(ReportLayout layout = {}, PreviewRecords* records = nullptr)
        : designer({records, {}}) {
        // The definition is empty. The window is shown and waited for, so that mouse events reach
        // laid-out widgets.
        designer.load(ReportDefinition{}, std::move(layout));
        designer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&designer));
    }
    TReportPanel& band(ReportBand which) { return designer.band(which); }
    std::vector<QRect> bounds(ReportBand which) {
        std::vector<QRect> all;
        for (const TGGraphicControl* o : band(which).objects()) all.push_back(o->bounds());
        return all;
    }
    QWidget* named(const char* name) { return test::child<QWidget>(designer, name); }

    test::ScriptedRunner runner;
    MessageScript messages;
    TReportDesigner designer;
};

// A press and a release with no move between them: the drawing tool takes its rectangle from these
// two points.
void dragOnBand(QWidget& band, QPoint from, QPoint to) {
    QTest::mousePress(&band, Qt::LeftButton, {}, from);
    QTest::mouseRelease(&band, Qt::LeftButton, {}, to);
}

// A drag bar pulled `dy` pixels down with the left button, and let go.
void dragBar(QWidget* bar, int dy) {
    // The press lands 2 pixels into the bar, and the release lands dy below that point.
    const QPoint at(10, 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QTest::mouseMove(bar, at + QPoint(0, dy));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at + QPoint(0, dy));
}

}  // namespace

TEST(TReportDesigner, TheFieldToolDrawsOnTheDetailBandAlone) {
    FakeRecords records({"Baker"});
    OpenDesigner open({}, &records);
    // The field tool is refused on the header by a beep alone, with no message.
    clickButton(open.designer, "DrawFieldButton");
    dragOnBand(open.band(ReportBand::Header), {10, 5}, {80, 25});
    EXPECT_EQ(1, open.band(ReportBand::Header).beeps());
    EXPECT_TRUE(open.band(ReportBand::Header).objects().empty());
    EXPECT_TRUE(open.messages.texts().isEmpty());

    // The same drag on the detail band makes one data label.
    dragOnBand(open.band(ReportBand::Detail), {10, 5}, {80, 25});
    ASSERT_EQ(1u, open.band(ReportBand::Detail).objects().size());
    EXPECT_EQ(QStringLiteral("TGPDLabel"), open.band(ReportBand::Detail).objects()[0]->className());
    // The field chooser came up; then the pointer is back and every band draws.
    EXPECT_EQ(QStringList{"vm::TFieldSelectionBox"}, open.runner.opened);
    EXPECT_TRUE(test::child<QAbstractButton>(open.designer, "Pointerbutton")->isChecked());
    EXPECT_EQ(TRPanelState::psPointing, open.band(ReportBand::Header).panelState());
    EXPECT_TRUE(open.band(ReportBand::Header).acceptsDrawing());
}

TEST(TReportDesigner, APressOnOneBandTakesTheSelectionFromTheOthers) {
    ReportLayout layout;
    layout.bands[0].push_back(object<Trpshapes>({10, 5, 40, 20}));
    OpenDesigner open(std::move(layout));
    TReportPanel& header = open.band(ReportBand::Header);
    header.selection().selectAll(header.objects());
    // The click lands on an empty part of the detail band, and the press clears the header's
    // selection.
    QTest::mouseClick(&open.band(ReportBand::Detail), Qt::LeftButton, {}, {300, 10});
    EXPECT_TRUE(header.selection().empty());
}

TEST(TReportDesigner, SaveWithNoBandInUseSaysSoAndStaysOpen) {
    OpenDesigner open;
    // Unchecking both boxes leaves no band in use: the header's height goes to 0 and its drag bar
    // is disabled.
    for (const char* box : {"UseHeader", "UseDetail"})
        test::child<QCheckBox>(open.designer, box)->click();
    EXPECT_EQ(0, open.band(ReportBand::Header).height());
    EXPECT_FALSE(open.named("HeaderSizer")->isEnabled());
    // Save refuses with the no-bands message, and the dialog neither closes nor accepts.
    clickButton(open.designer, "SaveButton");
    EXPECT_EQ(QStringList{noReportBandsMessage()}, open.messages.texts());
    EXPECT_TRUE(open.designer.isVisible());
    EXPECT_NE(QDialog::Accepted, open.designer.result());

    // Back on, a band comes back 20 high.
    test::child<QCheckBox>(open.designer, "UseHeader")->click();
    EXPECT_EQ(20, open.band(ReportBand::Header).height());
    EXPECT_EQ(20, open.designer.settings().headerHeight);
}

TEST(TReportDesigner, SaveCleansTheBandsInUseAndEmptiesTheOthers) {
    FakeRecords records({"Baker"});
    ReportLayout layout;  // header and detail in use, 33 high
    layout.bands[0].push_back(object<Trpshapes>({10, 40, 40, 20}));  // within 10 of the foot
    layout.bands[1].push_back(object<Trpshapes>({10, 44, 40, 20}));  // beyond
    auto name = std::make_unique<TGPDLabel>();
    name->setDataFieldDescript(QStringLiteral("Last Name"));
    name->setBounds(10, 5, 80, 15);
    layout.bands[1].push_back(std::move(name));
    layout.bands[2].push_back(object<Trpshapes>({10, 5, 40, 20}));  // footer not in use
    // While the designer is open, the detail's label shows the current record's last name.
    OpenDesigner open(std::move(layout), &records);
    auto* shown = static_cast<TGPDLabel*>(open.band(ReportBand::Detail).objects()[1]);
    EXPECT_EQ(QStringLiteral("Baker"), shown->caption());

    // Save drops the detail shape lying 11 below its 33-high band and keeps the header shape lying
    // 7 below its foot. It also empties the footer, which is not in use, and accepts.
    clickButton(open.designer, "SaveButton");
    EXPECT_EQ(QDialog::Accepted, open.designer.result());
    const auto objects = open.designer.bandObjects();
    EXPECT_EQ((std::array<std::size_t, 3>{1, 1, 0}),
              (std::array{objects[0].size(), objects[1].size(), objects[2].size()}));
    // The label was second in the detail band; with the shape gone, it is the only object left,
    // and it is the same pointer.
    EXPECT_EQ(shown, objects[1][0]);
    EXPECT_TRUE(shown->caption().isEmpty());  // the record's value is not stored
    const ReportSettings& s = open.designer.settings();
    // The footer, being out of use, is saved with height 0 and its flag off.
    EXPECT_EQ((std::array{33, 33, 0}),
              (std::array{s.headerHeight, s.detailHeight, s.footerHeight}));
    EXPECT_FALSE(s.useFooter);
}

TEST(TReportDesigner, TheDetailBarSizesTheBandUpToThePageAndPullsObjectsIn) {
    ReportLayout layout;
    layout.bands[1].push_back(object<Trpshapes>({10, 30, 40, 20}));
    OpenDesigner open(std::move(layout));
    // Pulling the bar up 20 leaves 33 - 20 = 13. The shape whose top was at 30 is pulled in, so
    // its top rests on the new foot at 13.
    dragBar(open.named("DetailSizer"), -20);
    EXPECT_EQ(13, open.band(ReportBand::Detail).height());
    EXPECT_EQ(std::vector<QRect>{QRect(10, 13, 40, 20)}, open.bounds(ReportBand::Detail));

    // The footer is out of use, so only the header's 33 is taken from the page when the bar is
    // pulled far past it.
    dragBar(open.named("DetailSizer"), 5000);
    // Letter with half-inch margins prints 960 pixels; the header has 33.
    EXPECT_EQ(927, open.band(ReportBand::Detail).height());
    EXPECT_EQ(927, open.designer.settings().detailHeight);
}

TEST(TReportDesigner, TheMemoAreaShowsTheRecordsMemoAsTheMenuSetsIt) {
    FakeRecords records({"Baker", "Cole"});
    OpenDesigner open({}, &records);
    auto* memo = test::child<QTextEdit>(open.designer, "MemoArea");
    // The memo's properties button stays hidden until the memo is in use. Then the memo area is 33
    // high and shows the first record's memo.
    EXPECT_FALSE(open.named("MemoPropertiesButton")->isVisible());
    test::child<QCheckBox>(open.designer, "UseMemo")->click();
    EXPECT_EQ(33, memo->height());
    EXPECT_TRUE(open.named("MemoPropertiesButton")->isVisible());
    EXPECT_EQ(QStringLiteral("Memo of Baker"), memo->toPlainText());
    // RecordNext moves to the next record, and the memo area follows.
    clickButton(open.designer, "RecordNext");
    EXPECT_EQ(QStringLiteral("Memo of Cole"), memo->toPlainText());

    // The alignment action writes both the settings and the memo area's text option.
    test::child<QAction>(open.designer, "MemoRightAligned")->trigger();
    EXPECT_EQ(MemoAlignment::Right, open.designer.settings().memoAlignment);
    EXPECT_EQ(Qt::AlignRight, memo->document()->defaultTextOption().alignment());
    // The runner plays this step on the font dialog that the MemoFont action opens, and its return
    // value decides whether the dialog counts as accepted.
    open.runner.steps = {[](QDialog& dialog) {
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        fonts.setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Normal, true));
        return true;
    }};
    test::child<QAction>(open.designer, "MemoFont")->trigger();
    // The chosen size and the italic go into the settings and onto the memo area's font.
    EXPECT_EQ(14, open.designer.settings().memoFont.size);
    EXPECT_TRUE(open.designer.settings().memoFont.italic);
    EXPECT_TRUE(memo->font().italic());
}

TEST(TReportDesigner, TheDefaultFontGoesToEveryBandAndTheSettings) {
    OpenDesigner open;
    auto* button = test::child<QPushButton>(open.designer, "DefaultFontbutton");
    // The button text names the font with a trailing space after "pt"; a bold font adds ", bold".
    EXPECT_EQ(QStringLiteral("Default Font: Arial, 10 pt "), button->text());
    open.runner.steps = {[](QDialog& dialog) {
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        fonts.setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 12, QFont::Bold));
        return true;
    }};
    button->click();
    // The expected family is read through QFont rather than written out, so the check holds
    // whatever name QFont gives.
    const QString family = QFont(QStringLiteral("DejaVu Serif")).family();
    EXPECT_EQ(QStringLiteral("Default Font: ") + family + QStringLiteral(", 12 pt , bold"),
              button->text());
    EXPECT_EQ((ReportFontSetting{family, 12, true, false}), open.designer.settings().defaultFont);
    // Every object band's drawing surface takes the new default font.
    for (const ReportBand band : kObjectBands) {
        EXPECT_TRUE(open.band(band).surfaceFont().bold);
        EXPECT_EQ(12, open.band(band).surfaceFont().pointSize());
    }
}

TEST(TReportDesigner, ChangeLayoutTakesTheDialogsPageAndLaysTheBandsOut) {
    OpenDesigner open;
    // The step picks A4 and Landscape in the properties dialog and saves. The dialog counts as
    // taken only if it ended accepted.
    open.runner.steps = {[](QDialog& dialog) {
        test::child<QAbstractButton>(dialog, "A4")->click();
        test::child<QAbstractButton>(dialog, "Landscape")->click();
        clickButton(dialog, "SaveButton");
        return dialog.result() == QDialog::Accepted;
    }};
    clickButton(open.designer, "ChangeLayoutButton");
    EXPECT_EQ(QStringList{"vm::TReportProperties"}, open.runner.opened);
    EXPECT_EQ(QStringLiteral("A4 Size, Landscape"), open.designer.layoutText());
    EXPECT_EQ(QStringLiteral("A4 Size, Landscape"),
              test::child<QLabel>(open.designer, "Layout")->text());
    // A4 landscape is 1121 wide; less the two 48-pixel margins and the quarter inch, the detail
    // band is 1001.
    EXPECT_EQ(1121 - 48 - 48 - 24, open.band(ReportBand::Detail).width());
    EXPECT_EQ(1121, open.designer.settings().pageWidth);
}

TEST(TReportDesigner, AReportKeepsItsObjectsInTheirBandsThroughItsFile) {
    QTemporaryDir dir;
    // The file takes the name the store gives its first layout file, inside a temporary directory.
    const QString path = dir.filePath(QStringLiteral("BIN00001.R"));
    ReportLayout layout;
    layout.settings.useFooter = true;
    layout.settings.footerHeight = 48;
    auto line = std::make_unique<TGLineShape>();
    line->setBounds(0, 30, 600, 3);  // thinner than a new object can be
    layout.bands[0].push_back(std::move(line));
    layout.bands[1].push_back(object<Trpshapes>({20, 4, 60, 20}));
    layout.bands[2].push_back(object<TGPageNumberLabel>({500, 10, 30, 16}));
    {
        // The first designer lives only in this block, so it is gone before the file is read back.
        OpenDesigner first(std::move(layout));
        first.designer.findChild<QLineEdit*>(QStringLiteral("Description"))
            ->setText(QStringLiteral("Phone list"));
        clickButton(first.designer, "SaveButton");
        ASSERT_EQ(QDialog::Accepted, first.designer.result());
        EXPECT_EQ(QStringLiteral("Phone list"), first.designer.description());
        // Saving writes the designer's three object lists and its settings to the file.
        ASSERT_TRUE(
            saveReportLayout(path, first.designer.bandObjects(), first.designer.settings()).ok);
    }
    ReportLayout read;
    ASSERT_TRUE(loadReportLayout(path, read).ok);
    // A second designer, opened on what was read, must show each object in its own band with its
    // bounds, the 3-high line included.
    OpenDesigner second(std::move(read));
    EXPECT_EQ(std::vector<QRect>{QRect(0, 30, 600, 3)}, second.bounds(ReportBand::Header));
    EXPECT_EQ(std::vector<QRect>{QRect(20, 4, 60, 20)}, second.bounds(ReportBand::Detail));
    ASSERT_EQ(1u, second.band(ReportBand::Footer).objects().size());
    EXPECT_EQ(QStringLiteral("TGPageNumberLabel"),
              second.band(ReportBand::Footer).objects()[0]->className());
    // The footer's height and its use box come back from the file too.
    EXPECT_EQ(48, second.band(ReportBand::Footer).height());
    EXPECT_TRUE(test::child<QCheckBox>(second.designer, "UseFooter")->isChecked());
}
