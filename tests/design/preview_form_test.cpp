// The preview window over a recorded job: its caption, the page buttons for
// one page and for several, zoom by button and by click held to 10..200 %,
// the page drawn where the job put its marks, and Print handing over the
// very job shown.
#include "design/preview_form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "print/print_job.h"

using namespace vm;

namespace {

// Pages with a black inch square one inch from the corner.
RecordedJob squares(int pages) {
    PrintJob job(PaperSetup::standard(PaperKind::Letter));
    job.setBrush(PrintBrush{Qt::black, Qt::SolidPattern});
    for (int p = 1; p <= pages; ++p) {
        if (p > 1) job.newPage();
        job.drawRect(QRectF(1, 1, 1, 1));
    }
    return job.recording();
}

void press(QWidget& form, const char* name) {
    auto* button = form.findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_NE(nullptr, button) << name;
    button->click();
}

}  // namespace

TEST(PreviewForm, CaptionPagingAndZoomFollowTheButtons) {
    const RecordedJob job = squares(3);
    TPreviewForm form(job);
    form.setInitialZoomMode(100);
    form.setWindowTitle(QStringLiteral("Preview Report"));
    form.show();
    EXPECT_EQ(QStringLiteral("Preview Page 1 of 3 ( 100% )"), form.windowTitle());
    EXPECT_TRUE(form.findChild<QToolButton*>(QStringLiteral("sbNextPage"))->isVisible());
    press(form, "sbNextPage");
    press(form, "sbLastPAge");
    press(form, "sbNextPage");
    EXPECT_EQ(QStringLiteral("Preview Page 3 of 3 ( 100% )"), form.windowTitle());
    press(form, "sbPrevPage");
    press(form, "sbZoomIn");
    EXPECT_EQ(QStringLiteral("Preview Page 2 of 3 ( 110% )"), form.windowTitle());
    for (int i = 0; i < 20; ++i) press(form, "sbZoomIn");
    EXPECT_EQ(200, form.state().zoom());
    for (int i = 0; i < 30; ++i) press(form, "sbZoomOut");
    EXPECT_EQ(10, form.state().zoom());
    press(form, "zbZoom100");
    EXPECT_EQ(100, form.state().zoom());

    // A click on the page: left zooms in, right zooms out.
    QWidget* page = form.findChild<QWidget*>(QStringLiteral("FilePreview1"));
    ASSERT_NE(nullptr, page);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(110, form.state().zoom());
    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(100, form.state().zoom());
}

TEST(PreviewForm, OnePageHidesThePageButtonsAndFitsAsAsked) {
    const RecordedJob job = squares(1);
    TPreviewForm whole(job);
    whole.setInitialZoomMode(1);
    whole.show();
    EXPECT_FALSE(whole.findChild<QToolButton*>(QStringLiteral("sbNextPage"))->isVisible());
    EXPECT_FALSE(whole.findChild<QToolButton*>(QStringLiteral("sbFirstPage"))->isVisible());
    TPreviewForm width(job);
    width.setInitialZoomMode(2);
    width.show();
    EXPECT_GT(width.state().zoom(), whole.state().zoom());
}

TEST(PreviewForm, ThePageIsDrawnWhereTheJobPutItsMarks) {
    const RecordedJob job = squares(2);
    TPreviewForm form(job);
    form.setInitialZoomMode(100);
    form.show();
    QWidget* page = form.findChild<QWidget*>(QStringLiteral("FilePreview1"));
    const QImage image = page->grab().toImage();
    const int margin = form.state().marginPixels();
    const double dpi = page->physicalDpiX();
    const QPoint inside(margin + int(1.5 * dpi), margin + int(1.5 * dpi));
    const QPoint outside(margin + int(2.5 * dpi), margin + int(2.5 * dpi));
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(inside));
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(outside));
}

TEST(PreviewForm, PrintHandsOverTheJobShown) {
    const RecordedJob job = squares(2);
    TPreviewForm form(job);
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("PrintButton"))->isVisibleTo(&form));
    const RecordedJob* printed = nullptr;
    form.setPrintHandler([&](const RecordedJob& shown) { printed = &shown; });
    form.show();
    press(form, "PrintButton");
    EXPECT_EQ(&job, printed);
}

TEST(PreviewForm, PlacementIsKeptInTheSettingsFileHoweverTheWindowCloses) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("velmontra.ini"));
    const RecordedJob job = squares(1);
    const QRect placed(40, 50, 640, 480);
    {
        TPreviewForm form(job, settings);
        form.show();
        form.setGeometry(placed);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    TPreviewForm again(job, settings);
    again.show();
    EXPECT_EQ(placed.size(), again.geometry().size());
    EXPECT_EQ(placed.topLeft(), again.geometry().topLeft());
    again.setGeometry(placed.translated(30, 20));
    again.close();
    TPreviewForm third(job, settings);
    third.show();
    EXPECT_EQ(placed.topLeft() + QPoint(30, 20), third.geometry().topLeft());
}
