#include "print/job_players.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "print/print_job.h"
#include "print/text_metrics.h"
#include "print/pdf_probe.h"

namespace vm {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kInchTolerance = 0.01;

PrintFont arial(double points, int rotation = 0) {
    PrintFont font;
    font.family = QStringLiteral("Arial");
    font.pointSize = points;
    font.rotation = rotation;
    return font;
}

// The smallest rectangle holding every pixel of the region that passes.
QRect boundsWhere(const QImage& image, const std::function<bool(QRgb)>& passes,
                  QRect region = QRect()) {
    if (region.isNull()) region = image.rect();
    QRect bounds;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (passes(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QRect darkBounds(const QImage& image, QRect region = QRect()) {
    return boundsWhere(
        image, [](QRgb pixel) { return qGray(pixel) < 128; }, region);
}

void expectNearRect(const QRect& actual, const QRect& expected, int tolerance) {
    EXPECT_NEAR(actual.left(), expected.left(), tolerance) << "left";
    EXPECT_NEAR(actual.top(), expected.top(), tolerance) << "top";
    EXPECT_NEAR(actual.right(), expected.right(), tolerance) << "right";
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance) << "bottom";
}

TEST(ImagePlayerTest, FilledRectangleAtEveryZoom) {
    for (const double zoom : {1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        const double ppi = 96.0 * zoom;
        PrintJob job(PaperSetup::custom(4.0, 3.0));
        job.setPen(PrintPen{Qt::black, 0, PenUnit::Inches, Qt::NoPen});
        job.setBrush(PrintBrush{Qt::black, Qt::SolidPattern});
        job.drawRect(QRectF(QPointF(1.0, 0.5), QPointF(2.5, 1.25)));
        const QImage page = renderJobPage(job.recording(), 1, ppi);
        ASSERT_EQ(page.size(), QSize(qRound(4 * ppi), qRound(3 * ppi)));
        const QRect expected(QPoint(qRound(1.0 * ppi), qRound(0.5 * ppi)),
                             QPoint(qRound(2.5 * ppi) - 1, qRound(1.25 * ppi) - 1));
        EXPECT_EQ(darkBounds(page), expected);
    }
}

TEST(ImagePlayerTest, PageOutsideTheJobGivesNoImage) {
    PrintJob job;
    EXPECT_TRUE(renderJobPage(job.recording(), 0, 96).isNull());
    EXPECT_TRUE(renderJobPage(job.recording(), 2, 96).isNull());
    EXPECT_FALSE(renderJobPage(job.recording(), 1, 96).isNull());
}

TEST(ImagePlayerTest, ImageIsStretchedIntoItsRectangle) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.fill(Qt::red);
    PrintJob job(PaperSetup::custom(4.0, 3.0));
    job.drawImage(QRectF(1.0, 1.0, 2.0, 1.0), picture);
    const QImage page = renderJobPage(job.recording(), 1, 50);
    const QRect red = boundsWhere(page, [](QRgb pixel) {
        return qRed(pixel) > 200 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
    });
    EXPECT_EQ(red, QRect(50, 50, 100, 50));
}

TEST(ImagePlayerTest, ClippedTextStaysInsideItsRectangle) {
    PrintJob job(PaperSetup::custom(4.0, 2.0));
    job.setFont(arial(36));
    const QRectF clip(1.0, 0.5, 0.5, 1.0);
    job.printClipped(1.0, 1.0, "WWWWWW", clip);
    const QImage page = renderJobPage(job.recording(), 1, 100);
    const QRect ink = darkBounds(page);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.right(), 149);  // the unclipped text reaches past 2 inches
}

// The painter's device may claim another resolution than the one the page is
// drawn at (an image keeps the screen's); text still takes its true size.
TEST(ImagePlayerTest, TextSizeFollowsTheDrawingResolution) {
    PrintJob job(PaperSetup::custom(4.0, 2.0));
    job.setFont(arial(24));
    job.printAt(0.5, 1.0, "HHHH");
    const double width = text_metrics::width(arial(24), "HHHH");
    for (const double ppi : {96.0, 192.0}) {
        SCOPED_TRACE(ppi);
        QImage image(qRound(4 * ppi), qRound(2 * ppi), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintRecordedPage(painter, job.page(1), ppi, ppi);
        painter.end();
        const QRect ink = darkBounds(image);
        EXPECT_NEAR(ink.left(), 0.5 * ppi, 0.04 * ppi);  // H has a small side bearing
        EXPECT_NEAR(ink.bottom() + 1, 1.0 * ppi, 1);
        EXPECT_NEAR(ink.width(), width * ppi, 0.08 * ppi);  // less the side bearings
    }
}

// Text turned by 90, 180 or 270 degrees covers the upright text's area
// turned about the anchor, counter-clockwise.
TEST(ImagePlayerTest, RotatedTextTurnsAboutItsAnchor) {
    constexpr double kPpi = 100.0;
    const QPoint anchor(200, 200);
    const auto inkOf = [&](int rotation) {
        PrintJob job(PaperSetup::custom(4.0, 4.0));
        job.setFont(arial(24, rotation));
        job.printAt(2.0, 2.0, "HHHH");
        return darkBounds(renderJobPage(job.recording(), 1, kPpi));
    };
    const QRect upright = inkOf(0);
    ASSERT_FALSE(upright.isNull());
    EXPECT_NEAR(upright.bottom(), anchor.y() - 1, 1);  // H sits on the baseline
    EXPECT_NEAR(upright.width(), text_metrics::width(arial(24), "HHHH") * kPpi, 8);
    // Edges relative to the anchor: left, top, right, bottom (right and
    // bottom as pixel boundaries).
    const int l = upright.left() - anchor.x(), t = upright.top() - anchor.y();
    const int r = upright.right() + 1 - anchor.x(), b = upright.bottom() + 1 - anchor.y();
    struct Case {
        int rotation;
        QRect expected;  // from boundaries relative to the anchor
    };
    const Case cases[] = {
        {90, QRect(QPoint(t, -r), QPoint(b - 1, -l - 1))},
        {180, QRect(QPoint(-r, -b), QPoint(-l - 1, -t - 1))},
        {270, QRect(QPoint(-b, l), QPoint(-t - 1, r - 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        expectNearRect(inkOf(c.rotation), c.expected.translated(anchor), 2);
    }
}

// Reads the PDF output back with the poppler tools.
class PdfOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "the poppler tools are not installed";
        ASSERT_TRUE(dir.isValid());
        pdfPath = dir.filePath("job.pdf");
    }

    QRectF wordInches(const QString& text) { return probe().wordInches(text); }
    QString info(const QString& key) { return probe().info(key); }
    QStringList pageTexts() { return probe().pageTexts(); }
    QImage rasterPage(int page, int dpi) { return probe().rasterPage(page, dpi); }
    test::PdfProbe probe() const { return test::PdfProbe(pdfPath, dir.path()); }

    QTemporaryDir dir;
    QString pdfPath;
};

TEST_F(PdfOutputTest, TextLandsAtTheRecordedInches) {
    PrintJob job;
    const PrintFont font = arial(20);
    job.setFont(font);
    job.printAt(1.0, 2.0, "Alpha");
    job.printRightAt(7.5, 3.0, "Right");
    job.printCentreAt(4.25, 3.5, "Centre");
    job.printAt(2.0, 4.0, "Top", HAlign::Left, VAnchor::Top);
    job.setFont(arial(20, 90));
    job.printAt(4.0, 8.0, "Up");
    job.setFont(arial(20, 270));
    job.printAt(6.0, 8.0, "Down");
    ASSERT_TRUE(writeJobPdf(job.recording(), pdfPath));

    const double ascent = text_metrics::ascent(font);
    const double descent = text_metrics::descent(font);
    const QRectF alpha = wordInches("Alpha");
    EXPECT_NEAR(alpha.left(), 1.0, kInchTolerance);
    EXPECT_NEAR(alpha.top(), 2.0 - ascent, kInchTolerance);
    EXPECT_NEAR(alpha.bottom(), 2.0 + descent, kInchTolerance);
    EXPECT_NEAR(alpha.width(), text_metrics::width(font, "Alpha"), kInchTolerance);
    EXPECT_NEAR(wordInches("Right").right(), 7.5, kInchTolerance);
    EXPECT_NEAR(wordInches("Centre").center().x(), 4.25, kInchTolerance);
    EXPECT_NEAR(wordInches("Top").top(), 4.0, kInchTolerance);
    const QRectF up = wordInches("Up");  // reads upwards from (4, 8)
    EXPECT_NEAR(up.bottom(), 8.0, kInchTolerance);
    EXPECT_NEAR(up.right(), 4.0 + descent, kInchTolerance);
    const QRectF down = wordInches("Down");  // reads downwards from (6, 8)
    EXPECT_NEAR(down.top(), 8.0, kInchTolerance);
    EXPECT_NEAR(down.left(), 6.0 - descent, kInchTolerance);
}

TEST_F(PdfOutputTest, BoxesAndLinesLandAtTheRecordedInches) {
    PrintJob job;
    job.setPen(PrintPen{Qt::black, 0, PenUnit::Inches, Qt::NoPen});
    job.setBrush(PrintBrush{Qt::black, Qt::SolidPattern});
    job.drawRect(QRectF(1.0, 5.0, 2.0, 1.0));
    job.setPen(PrintPen{Qt::black, 0.1, PenUnit::Inches, Qt::SolidLine});
    job.drawLine(1.0, 8.0, 7.0, 8.0);
    ASSERT_TRUE(writeJobPdf(job.recording(), pdfPath));
    const QImage raster = rasterPage(1, 100);
    ASSERT_EQ(raster.size(), QSize(850, 1100));
    expectNearRect(darkBounds(raster, QRect(0, 0, 850, 700)), QRect(100, 500, 200, 100), 1);
    expectNearRect(darkBounds(raster, QRect(0, 700, 850, 400)), QRect(100, 795, 600, 10), 1);
}

TEST_F(PdfOutputTest, PaperSizeIsExact) {
    struct Case {
        PaperSetup paper;
        QString size;
    };
    const Case cases[] = {
        {PaperSetup::standard(PaperKind::Letter), "612 x 792 pts (letter)"},
        {PaperSetup::standard(PaperKind::Legal, PageOrientation::Landscape), "1008 x 612 pts"},
        {PaperSetup::standard(PaperKind::Envelope10, PageOrientation::Landscape), "684 x 297 pts"},
        {PaperSetup::custom(4.0, 2.5), "288 x 180 pts"},
    };
    for (const Case& c : cases) {
        PrintJob job(c.paper);
        job.printAt(0.5, 1.0, "x");
        ASSERT_TRUE(writeJobPdf(job.recording(), pdfPath));
        EXPECT_TRUE(info("Page size").startsWith(c.size)) << info("Page size").toStdString();
    }
}

TEST_F(PdfOutputTest, PagesFollowEachOtherForEveryCopy) {
    PrintJob job;
    job.setFont(arial(12));
    job.setCopies(2);
    job.printAt(1, 1, "first page");
    job.newPage();
    job.printAt(1, 1, "second page");
    ASSERT_TRUE(writeJobPdf(job.recording(), pdfPath));
    EXPECT_EQ(info("Pages"), "4");
    EXPECT_EQ(pageTexts(), (QStringList{"first page", "second page", "first page", "second page"}));
}

// A long job hands its pages to the writer as they finish and keeps only
// the page being drawn.
TEST_F(PdfOutputTest, PagesStreamedToTheWriterKeepTheirPlaces) {
    PrintJob job;
    job.setFont(arial(12));
    PdfPageWriter writer(pdfPath, job.paper(), QStringLiteral("streamed"));
    job.setPageSink([&](const RecordedPage& page) { writer.addPage(page); });
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) job.newPage();
        job.printAt(1, 2, QStringLiteral("page%1").arg(page));
        EXPECT_EQ(1u, job.recording().pages.size());
        EXPECT_EQ(page, job.pageNumber());
    }
    job.finish();
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(info("Pages"), "3");
    EXPECT_EQ(pageTexts(), (QStringList{"page1", "page2", "page3"}));
    EXPECT_NEAR(wordInches("page1").left(), 1.0, 0.01);

    PdfPageWriter unused(dir.filePath("none.pdf"), job.paper(), QString());
    EXPECT_FALSE(unused.finish()) << "a file without pages is no output";
}

// A run that fails or stops half way (never reaching finish()) leaves the
// file that was there; only a finished one replaces it.
TEST_F(PdfOutputTest, AnUnfinishedStreamLeavesTheOldFile) {
    const auto contents = [this] {
        QFile f(pdfPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile old(pdfPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old output");
    }
    PrintJob job;
    job.setFont(arial(12));
    job.printAt(1, 1, "first page");
    {
        PdfPageWriter abandoned(pdfPath, job.paper(), QString());
        abandoned.addPage(job.recording().pages.front());
    }
    EXPECT_EQ(QByteArray("the old output"), contents());
    EXPECT_EQ(QStringList{"job.pdf"}, QDir(dir.path()).entryList(QDir::Files)) << "no temporary left";
    PdfPageWriter empty(pdfPath, job.paper(), QString());
    EXPECT_FALSE(empty.finish());
    EXPECT_EQ(QByteArray("the old output"), contents());
    PdfPageWriter whole(pdfPath, job.paper(), QString());
    whole.addPage(job.recording().pages.front());
    ASSERT_TRUE(whole.finish());
    EXPECT_EQ(pageTexts(), QStringList{"first page"});
}

TEST_F(PdfOutputTest, AbortedJobWritesNothing) {
    PrintJob job;
    job.printAt(1, 1, "never");
    job.abort();
    EXPECT_FALSE(writeJobPdf(job.recording(), pdfPath));
    EXPECT_FALSE(QFile::exists(pdfPath));
}

TEST_F(PdfOutputTest, PaperWithoutAreaWritesNothing) {
    for (const QSizeF size : {QSizeF(0, 11), QSizeF(8.5, -1)}) {
        PrintJob job(PaperSetup::custom(size.width(), size.height()));
        job.printAt(1, 1, "never");
        EXPECT_FALSE(writeJobPdf(job.recording(), pdfPath));
        EXPECT_FALSE(QFile::exists(pdfPath));
        EXPECT_TRUE(renderJobPage(job.recording(), 1, 96).isNull());
    }
}

TEST_F(PdfOutputTest, PrinterOutputUsesThePaperCorner) {
    PrintJob job(PaperSetup::standard(PaperKind::Legal, PageOrientation::Landscape));
    job.setFont(arial(14));
    job.printAt(1.0, 1.5, "Corner");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    ASSERT_TRUE(printJob(job.recording(), printer));
    EXPECT_TRUE(info("Page size").startsWith("1008 x 612 pts"));
    const QRectF corner = wordInches("Corner");
    EXPECT_NEAR(corner.left(), 1.0, kInchTolerance);
    EXPECT_NEAR(corner.top(), 1.5 - text_metrics::ascent(arial(14)), kInchTolerance);
}

}  // namespace
}  // namespace vm
