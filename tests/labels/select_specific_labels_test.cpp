// "Labels Print": the sheet drawn at one fifth of its size with every
// position where the setup puts it, clicks on the drawing, All and None,
// Ok refused without a position, Enter and Escape.
#include "labels/select_specific_labels.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/messages.h"

using namespace vm;

namespace {

// A 3 x 10 sheet with a gutter across and down, so both halves move.
LabelSetup gutteredSheet() {
    LabelSetup s = LabelSetup::defaults();
    s.midExtraX = 0.25;
    s.midExtraY = 0.4;
    return s;
}

struct Open {
    explicit Open(const LabelSetup& setup, PositionMask mask = PositionMask(), bool presort = false)
        : dialog(setup, {std::move(mask), 3, QString()}, {}, presort) {
        dialog.show();
        drawing = dialog.findChild<QWidget*>(QStringLiteral("SheetDrawing"));
    }
    QColor colourAt(QPoint p) const { return drawing->grab().toImage().pixelColor(p); }
    void press(const char* name) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }

    TSelectSpecificLabels dialog;
    QWidget* drawing = nullptr;
};

}  // namespace

TEST(SelectSpecificLabels, PositionsAreDrawnAtOneFifthAndClicksToggleThem) {
    const LabelSetup setup = gutteredSheet();
    Open open(setup);
    ASSERT_NE(nullptr, open.drawing);
    const double scale = 0.2 * open.drawing->logicalDpiX();
    const int width = int(setup.labelWidth * scale);
    const int height = int(setup.labelHeight * scale);
    struct Case {
        int column, row;
        bool gutterX, gutterY;
    };
    // Columns from 3 / 2 = 1 and rows from 10 / 2 = 5 take the gutter.
    for (const Case c : {Case{0, 0, false, false}, Case{1, 0, true, false}, Case{2, 4, true, false},
                         Case{0, 5, false, true}, Case{2, 9, true, true}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
        const int left = 10 + int((setup.leftMargin + c.column * setup.horizontalPitch) * scale) +
                         (c.gutterX ? int(setup.midExtraX * scale) : 0);
        const int top = 10 + int((setup.topMargin + c.row * setup.verticalPitch) * scale) +
                        (c.gutterY ? int(setup.midExtraY * scale) : 0);
        const int position = c.column + c.row * setup.across;
        // Red inside the rectangle, not just outside its corners.
        const QPoint inside(left + 2, top + 2);
        const QPoint farCorner(left + width - 2, top + height - 2);
        EXPECT_EQ(QColor(Qt::red), open.colourAt(inside));
        EXPECT_EQ(QColor(Qt::red), open.colourAt(farCorner));
        EXPECT_NE(QColor(Qt::red), open.colourAt(QPoint(left - 2, top - 2)));
        EXPECT_NE(QColor(Qt::red), open.colourAt(QPoint(left + width + 2, top + height + 2)));

        QTest::mouseClick(open.drawing, Qt::LeftButton, {}, farCorner);
        EXPECT_FALSE(open.dialog.mask().selected(position));
        EXPECT_EQ(QColor(Qt::white), open.colourAt(inside));
        QTest::mouseClick(open.drawing, Qt::LeftButton, {}, inside);
        EXPECT_TRUE(open.dialog.mask().selected(position));
    }
    // A click between labels changes nothing.
    const int gapX = 10 + int((setup.leftMargin + setup.labelWidth) * scale) + 1;
    QTest::mouseClick(open.drawing, Qt::LeftButton, {},
                      QPoint(gapX, 10 + int(setup.topMargin * scale) + 3));
    for (int p = 0; p < 30; ++p) EXPECT_TRUE(open.dialog.mask().selected(p)) << p;
}

TEST(SelectSpecificLabels, AllNoneAndOkNeedingAPosition) {
    MessageScript messages;
    Open open(LabelSetup::defaults(), PositionMask::skipping(30, {4}));
    open.press("NoneButton");
    open.press("OkButton");
    EXPECT_EQ(QStringList{"You must select at least one card to print"}, messages.texts());
    EXPECT_TRUE(open.dialog.isVisible());
    EXPECT_NE(QDialog::Accepted, open.dialog.result());

    open.press("AllButton");
    QTest::keyClick(&open.dialog, Qt::Key_Return);  // Enter is Ok
    EXPECT_EQ(QDialog::Accepted, open.dialog.result());
    const TSelectSpecificLabels::Choice chosen = open.dialog.choice();
    EXPECT_EQ(30, chosen.mask.size());
    for (int p = 0; p < 30; ++p) EXPECT_TRUE(chosen.mask.selected(p)) << p;
    EXPECT_EQ(3, chosen.copies);
    EXPECT_EQ(1u, messages.texts().size());

    Open escaped(LabelSetup::defaults());
    QTest::keyClick(&escaped.dialog, Qt::Key_Escape);
    EXPECT_EQ(QDialog::Rejected, escaped.dialog.result());
    EXPECT_FALSE(escaped.dialog.isVisible());
}

TEST(SelectSpecificLabels, ATenByThirtySheetHasAllThreeHundredPositions) {
    LabelSetup setup = LabelSetup::defaults();
    setup.across = 10;
    setup.down = 30;
    setup.labelWidth = 0.75;
    setup.horizontalPitch = 0.8;
    setup.labelHeight = 0.3;
    setup.verticalPitch = 0.33;
    // A mask from a smaller sheet keeps its positions; the rest are new.
    Open open(setup, PositionMask::skipping(30, {7}));
    EXPECT_EQ(300, open.dialog.mask().size());
    EXPECT_FALSE(open.dialog.mask().selected(7));
    const double scale = 0.2 * open.drawing->logicalDpiX();
    // The last position, bottom right, answers a click.
    const QPoint last(10 + int((setup.leftMargin + 9 * setup.horizontalPitch) * scale) + 2,
                      10 + int((setup.topMargin + 29 * setup.verticalPitch) * scale) + 2);
    QTest::mouseClick(open.drawing, Qt::LeftButton, {}, last);
    EXPECT_FALSE(open.dialog.choice().mask.selected(299));
    EXPECT_TRUE(open.dialog.choice().mask.selected(298));
}

TEST(SelectSpecificLabels, PresortHidesTheCopies) {
    for (const bool presort : {false, true}) {
        Open open(LabelSetup::defaults(), PositionMask(), presort);
        EXPECT_EQ(!presort,
                  open.dialog.findChild<QSpinBox*>(QStringLiteral("CopiesSpin"))->isVisible());
        EXPECT_EQ(!presort,
                  open.dialog.findChild<QLabel*>(QStringLiteral("CopiesLabel"))->isVisible());
    }
}
