// The report layout dialog: Letter or A4 either way round, margins in
// inches, each band's outline and shade, Defaults, and the miniature page
// opening the page of what is clicked.
#include "reports/report_properties.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "reports/report_miniature.h"

using namespace vm;
using test::child;
using test::clickButton;

// A new report starts on Letter and Portrait, and the page size follows both radio groups.
// Switching A4 back to Letter keeps Landscape, so the width becomes 1056 pixels, which is 11
// inches at the 96 pixels per inch the margins below also use.
TEST(TReportProperties, A4LandscapeGivesItsPixelsAndItsLayoutText) {
    TReportProperties dialog(ReportSettings::newReport());
    EXPECT_TRUE(child<QRadioButton>(dialog, "Letter")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "Portrait")->isChecked());
    child<QAbstractButton>(dialog, "A4")->click();
    child<QAbstractButton>(dialog, "Landscape")->click();
    EXPECT_EQ(QSize(1121, 793), QSize(dialog.settings().pageWidth, dialog.settings().pageHeight));
    EXPECT_EQ(QStringLiteral("A4 Size, Landscape"), dialog.layoutText());
    child<QAbstractButton>(dialog, "Letter")->click();
    EXPECT_EQ(QStringLiteral("Letter Size, Landscape"), dialog.layoutText());
    EXPECT_EQ(1056, dialog.settings().pageWidth);

    // The spin boxes are in inches and the settings are in pixels. 1.25 times 96 gives 120, and
    // the out-of-range 9 is clamped to 2.5, which gives 240.
    child<QDoubleSpinBox>(dialog, "LeftMargin")->setValue(1.25);
    child<QDoubleSpinBox>(dialog, "BottomMargin")->setValue(9);  // at most 2.5
    EXPECT_EQ(120, dialog.settings().leftMargin);
    EXPECT_EQ(240, dialog.settings().bottomMargin);
    clickButton(dialog, "SaveButton");
    EXPECT_EQ(QDialog::Accepted, dialog.result());
}

// The settings reach the widgets at construction, so 72 pixels shows as 0.75 inch. Reading the
// settings back must equal the input exactly, so filling the controls must not write rounded
// values back.
TEST(TReportProperties, OpensOnTheSettingsPageAndMargins) {
    ReportSettings s = ReportSettings::newReport();
    s.setPage(ReportPaperKind::A4, true);
    s.topMargin = 72;
    TReportProperties dialog(s);
    EXPECT_TRUE(child<QRadioButton>(dialog, "A4")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "Landscape")->isChecked());
    EXPECT_DOUBLE_EQ(0.75, child<QDoubleSpinBox>(dialog, "TopMargin")->value());
    EXPECT_EQ(s, dialog.settings());  // showing changes nothing
}

TEST(TReportProperties, BandStylesAndDefaults) {
    ReportSettings s = ReportSettings::newReport();
    s.setPage(ReportPaperKind::A4, true);
    s.leftMargin = 96;
    TReportProperties dialog(s);
    // The runner answers the colour dialog that DetailShadeColor opens by picking pure blue and
    // accepting. It has to exist before the click, because that dialog opens during clickButton.
    test::ScriptedRunner runner;
    runner.steps = {[](QDialog& dialog) {
        dynamic_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0, 0, 255));
        return true;
    }};
    child<QCheckBox>(dialog, "DetailTop")->click();
    child<QSpinBox>(dialog, "DetailLineWidth")->setValue(3);
    // One step up from the new report's shade must land on 20 percent, the value the expected
    // style holds.
    child<QSpinBox>(dialog, "DetailShadePercent")->stepUp();
    clickButton(dialog, "DetailShadeColor");
    BandStyle detail;
    detail.outlineTop = true;
    detail.lineWidth = 3;
    detail.shadePercent = 20;
    detail.shadeColor = 0x00FF0000;  // blue, as the file keeps colours
    EXPECT_EQ(detail, dialog.settings().style(ReportBand::Detail));

    // Defaults resets every band to a one-pixel, unoutlined, white style and the page to Letter
    // Portrait with half-inch (48 pixel) margins. The widgets follow too, so both the settings and
    // the controls are checked.
    clickButton(dialog, "DefaultsButton");
    BandStyle plain;
    plain.lineWidth = 1;
    plain.shadeColor = 0x00FFFFFF;
    for (const BandStyle& style : dialog.settings().styles) EXPECT_EQ(plain, style);
    EXPECT_EQ(QStringLiteral("Letter Size, Portrait"), dialog.layoutText());
    EXPECT_EQ(48, dialog.settings().leftMargin);
    EXPECT_DOUBLE_EQ(0.5, child<QDoubleSpinBox>(dialog, "LeftMargin")->value());
    EXPECT_FALSE(child<QCheckBox>(dialog, "DetailTop")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "Portrait")->isChecked());
}

TEST(TReportProperties, ClickingTheMiniatureOpensThePageOfWhatWasClicked) {
    ReportSettings s = ReportSettings::newReport();
    TReportProperties dialog(s);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* miniature = child<TReportMiniature>(dialog, "PageMiniature");
    auto* tabs = child<QTabWidget>(dialog, "LayoutPages");
    // The geometry is built from the same settings as the dialog, so its rectangles match what the
    // miniature draws. The first click lands inside the Footer band. The second lands 3 pixels
    // into the page's corner, outside every band, and opens the page tab.
    const ReportMiniatureGeometry geometry(s);
    QTest::mouseClick(miniature, Qt::LeftButton, {},
                      geometry.bandRect(ReportBand::Footer).center());
    EXPECT_EQ(TReportProperties::bandTab(ReportBand::Footer), tabs->currentIndex());
    EXPECT_EQ(QStringLiteral("Footer"), tabs->tabText(tabs->currentIndex()));
    QTest::mouseClick(miniature, Qt::LeftButton, {}, geometry.pageRect().topLeft() + QPoint(3, 3));
    EXPECT_EQ(TReportProperties::kPageTab, tabs->currentIndex());
}
