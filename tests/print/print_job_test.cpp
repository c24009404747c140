#include "print/print_job.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "print/text_metrics.h"

namespace vm {
namespace {

constexpr double kTol = 1e-9;

const TextOp& textAt(const RecordedPage& page, size_t index) {
    return std::get<TextOp>(page.ops.at(index));
}

template <typename Op>
std::vector<Op> opsOf(const RecordedPage& page) {
    std::vector<Op> result;
    for (const DrawOp& op : page.ops) {
        if (const auto* match = std::get_if<Op>(&op)) result.push_back(*match);
    }
    return result;
}

PrintFont arial(double points) {
    PrintFont font;
    font.family = QStringLiteral("Arial");
    font.pointSize = points;
    return font;
}

TEST(PaperSetupTest, SizesAndOrientation) {
    struct Case {
        PaperSetup paper;
        double width;
        double height;
    };
    const Case cases[] = {
        {PaperSetup::standard(PaperKind::Letter), 8.5, 11.0},
        {PaperSetup::standard(PaperKind::Letter, PageOrientation::Landscape), 11.0, 8.5},
        {PaperSetup::standard(PaperKind::Legal), 8.5, 14.0},
        {PaperSetup::standard(PaperKind::A4), 8.2677, 11.6929},
        {PaperSetup::standard(PaperKind::Envelope10, PageOrientation::Landscape), 9.5, 4.125},
        {PaperSetup::custom(4.0, 6.5), 4.0, 6.5},
        {PaperSetup::custom(4.0, 6.5, PageOrientation::Landscape), 6.5, 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.paper.pageWidth(), c.width, 1e-4);
        EXPECT_NEAR(c.paper.pageHeight(), c.height, 1e-4);
    }
}

TEST(PrintJobTest, SectionFollowsMarginsAndPaper) {
    PrintJob job(PaperSetup::standard(PaperKind::Letter));
    job.setMargins(QMarginsF(1.0, 0.5, 0.75, 2.0));
    EXPECT_EQ(job.section(), QRectF(QPointF(1.0, 0.5), QPointF(7.75, 9.0)));
    job.setOrientation(PageOrientation::Landscape);
    EXPECT_EQ(job.section(), QRectF(QPointF(1.0, 0.5), QPointF(10.25, 6.5)));
    job.setSection(QRectF(2, 2, 3, 3));
    job.resetSection();
    EXPECT_EQ(job.section(), QRectF(QPointF(1.0, 0.5), QPointF(10.25, 6.5)));
}

TEST(PrintJobTest, CopiesBelowOneCountAsOne) {
    PrintJob job;
    job.setCopies(0);
    EXPECT_EQ(job.copies(), 1);
    job.setCopies(3);
    EXPECT_EQ(job.recording().copies, 3);
}

TEST(PrintJobTest, LineCursorAndLinesLeft) {
    PrintJob job;
    job.setMargins(QMarginsF(0.5, 1.0, 0.5, 8.0));  // section 1.0 .. 3.0 inch high
    job.setLineHeight(0.25);
    job.gotoFirstLine();
    EXPECT_NEAR(job.cursorX(), 0.5, kTol);
    EXPECT_NEAR(job.cursorY(), 1.0 + job.lineAscent(), kTol);
    EXPECT_NEAR(job.lineAscent() + job.lineDescent(), 0.25, kTol);
    EXPECT_EQ(job.linesLeft(), 8);
    for (int line = 1; line < 8; ++line) job.newLine();
    EXPECT_EQ(job.lineNumber(), 8);
    EXPECT_EQ(job.linesLeft(), 1);  // the last line still fits
    job.newLine();
    EXPECT_EQ(job.linesLeft(), 0);
}

TEST(PrintJobTest, LineHeightFollowsTheFontUnlessFixed) {
    PrintJob job;
    job.setFont(arial(10));
    const double tenPoint = job.lineHeight();
    job.setFont(arial(20));
    EXPECT_NEAR(job.lineHeight(), 2 * tenPoint, 1e-3);
    job.setLinesPerInch(6);
    EXPECT_NEAR(job.lineHeight(), 1.0 / 6, kTol);
    job.setLineHeight(0);
    EXPECT_NEAR(job.lineHeight(), 2 * tenPoint, 1e-3);
}

TEST(PrintJobTest, PrintAtCursorMovesPastTheText) {
    PrintJob job;
    job.setFont(arial(12));
    job.gotoFirstLine();
    const double start = job.cursorX();
    job.print("Public, ");
    job.print("John");
    const RecordedPage& page = job.page(1);
    ASSERT_EQ(page.ops.size(), 2u);
    EXPECT_NEAR(textAt(page, 1).at.x(), start + job.textWidth("Public, "), kTol);
    EXPECT_NEAR(job.cursorX(), start + job.textWidth("Public, ") + job.textWidth("John"), kTol);
    const double baseline = job.cursorY();
    job.printLine("x");
    EXPECT_NEAR(job.cursorY(), baseline + job.lineHeight(), kTol);
    EXPECT_NEAR(job.cursorX(), job.section().left(), kTol);
}

TEST(PrintJobTest, RecordsTextWithFontAlignmentAndClip) {
    PrintJob job;
    PrintFont font = arial(14);
    font.bold = true;
    font.color = Qt::red;
    font.rotation = -90;  // same as 270
    job.setFont(font);
    job.printRightAt(8.0, 1.0, "Page 1");
    job.printClipped(1.0, 2.0, "A long value", QRectF(3.0, 1.5, -2.0, 1.0));
    const RecordedPage& page = job.page(1);
    const TextOp& right = textAt(page, 0);
    EXPECT_EQ(right.at, QPointF(8.0, 1.0));
    EXPECT_EQ(right.align, HAlign::Right);
    EXPECT_EQ(right.vAnchor, VAnchor::Baseline);
    EXPECT_TRUE(right.font.bold);
    EXPECT_EQ(right.font.color, QColor(Qt::red));
    EXPECT_EQ(right.font.rotation, 270);
    EXPECT_FALSE(right.clip.has_value());
    const TextOp& clipped = textAt(page, 1);
    ASSERT_TRUE(clipped.clip.has_value());
    EXPECT_EQ(*clipped.clip, QRectF(1.0, 1.5, 2.0, 1.0));
}

TEST(PrintJobTest, ShapesCarryPenAndBrush) {
    PrintJob job;
    job.setPen(PrintPen{Qt::blue, 2, PenUnit::Points, Qt::DashLine});
    job.setBrush(PrintBrush{Qt::yellow, Qt::SolidPattern});
    job.drawRoundRect(QRectF(3, 3, -2, -1), 0.25, 0.125);
    job.setPen(PrintPen{Qt::black, 0, PenUnit::Inches, Qt::NoPen});
    job.drawEllipse(QRectF(0, 0, 1, 1));
    const auto shapes = opsOf<ShapeOp>(job.page(1));
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].kind, ShapeKind::RoundRectangle);
    EXPECT_EQ(shapes[0].rect, QRectF(1, 2, 2, 1));
    EXPECT_EQ(shapes[0].corner, QSizeF(0.25, 0.125));
    EXPECT_TRUE(shapes[0].outlined);
    EXPECT_NEAR(shapes[0].pen.widthInches(600), 2.0 / 72, kTol);
    EXPECT_EQ(shapes[0].brush.color, QColor(Qt::yellow));
    EXPECT_EQ(shapes[1].kind, ShapeKind::Ellipse);
    EXPECT_FALSE(shapes[1].outlined);
}

TEST(PrintJobTest, PenWidthUnits) {
    EXPECT_NEAR((PrintPen{Qt::black, 0.01, PenUnit::Inches}).widthInches(300), 0.01, kTol);
    EXPECT_NEAR((PrintPen{Qt::black, 36, PenUnit::Points}).widthInches(300), 0.5, kTol);
    EXPECT_NEAR((PrintPen{Qt::black, 3, PenUnit::DevicePixels}).widthInches(300), 0.01, kTol);
}

TEST(PrintJobTest, NullImageIsNotRecorded) {
    PrintJob job;
    job.drawImage(QRectF(0, 0, 1, 1), QImage());
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    job.drawImage(QRectF(1, 1, 2, 1), picture);
    const auto images = opsOf<ImageOp>(job.page(1));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, QRectF(1, 1, 2, 1));
}

class TabbedLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        job.setFont(arial(9));
        job.setMargins(QMarginsF(1.0, 0.5, 0.5, 0.5));
        job.gotoFirstLine();
        job.addTabAfter(1.75);
        job.addTab(PrintTab{2.75, 2.0, TabJustify::Right, 0.05, BoxBottom | BoxLeft, 10});
        job.addTab(PrintTab{4.75, 1.0, TabJustify::Centre, 0.02, BoxNone, 0});
    }
    PrintJob job;
};

TEST_F(TabbedLineTest, CellsPlaceTextByJustification) {
    const double baseline = job.cursorY();
    job.printTabbedLine("Public, John\t555-0100\tIL");
    const auto texts = opsOf<TextOp>(job.page(1));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NEAR(texts[0].at.x(), 1.0 + 0.02, kTol);
    EXPECT_EQ(texts[0].align, HAlign::Left);
    EXPECT_NEAR(texts[1].at.x(), 2.75 + 2.0 - 0.05, kTol);
    EXPECT_EQ(texts[1].align, HAlign::Right);
    EXPECT_NEAR(texts[2].at.x(), 4.75 + 0.5, kTol);
    EXPECT_EQ(texts[2].align, HAlign::Centre);
    for (const TextOp& text : texts) EXPECT_NEAR(text.at.y(), baseline, kTol);
    EXPECT_NEAR(job.cursorY(), baseline + job.lineHeight(), kTol);
}

TEST_F(TabbedLineTest, ShadeAndRulesCoverTheLineCell) {
    const double lineTop = job.cursorY() - job.lineAscent();
    const double lineBottom = job.cursorY() + job.lineDescent();
    job.printTabbedLine("\t\t");
    const auto shapes = opsOf<ShapeOp>(job.page(1));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_FALSE(shapes[0].outlined);
    EXPECT_EQ(shapes[0].brush.color, QColor(230, 230, 230));
    EXPECT_NEAR(shapes[0].rect.left(), 2.75, kTol);
    EXPECT_NEAR(shapes[0].rect.right(), 4.75, kTol);
    EXPECT_NEAR(shapes[0].rect.top(), lineTop, kTol);
    EXPECT_NEAR(shapes[0].rect.bottom(), lineBottom, kTol);
    const auto lines = opsOf<LineOp>(job.page(1));
    ASSERT_EQ(lines.size(), 2u);  // bottom and left of the second cell only
    EXPECT_EQ(lines[0].from, QPointF(2.75, lines[0].from.y()));
    EXPECT_NEAR(lines[0].from.y(), lineBottom, kTol);
    EXPECT_NEAR(lines[0].to.x(), 4.75, kTol);
    EXPECT_NEAR(lines[1].from.x(), 2.75, kTol);
    EXPECT_NEAR(lines[1].to.y(), lineBottom, kTol);
    EXPECT_TRUE(job.page(1).texts().empty());
}

TEST_F(TabbedLineTest, TextPastTheLastStopFollowsOnTheLine) {
    job.printTabbedLine("a\tb\tc\td");
    const auto texts = opsOf<TextOp>(job.page(1));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NEAR(texts[3].at.x(), 5.75, kTol);  // the end of the last cell
}

TEST_F(TabbedLineTest, TabStopsAreSavedAndRestored) {
    const PrintTabs reportTabs = job.tabs();
    job.saveTabs();
    job.clearTabs();
    EXPECT_FALSE(job.tab());
    job.addTab(PrintTab{1.0, 6.0});
    job.saveTabs();
    job.clearTabs();
    job.restoreTabs();
    EXPECT_EQ(job.tabs().count(), 1);
    job.restoreTabs();
    EXPECT_EQ(job.tabs(), reportTabs);
    job.restoreTabs();  // nothing saved any more: the stops stay
    EXPECT_EQ(job.tabs(), reportTabs);
    EXPECT_TRUE(job.tab());
    EXPECT_EQ(job.currentTab(), 0);
}

TEST(PrintJobTest, PagesKeepTheirOwnOperationsAndRunTheHeader) {
    PrintJob job;
    std::vector<int> headerPages;
    job.setNewPageHandler([&](PrintJob& j) {
        headerPages.push_back(j.pageNumber());
        j.printAt(1, 0.5, QStringLiteral("Header %1").arg(j.pageNumber()));
    });
    job.printAt(1, 1, "first");
    job.newPage();
    job.printAt(1, 1, "second");
    job.newPage();
    EXPECT_EQ(job.pageNumber(), 3);
    EXPECT_EQ(headerPages, (std::vector<int>{2, 3}));
    EXPECT_EQ(job.page(1).texts(), (std::vector<QString>{"first"}));
    EXPECT_EQ(job.page(2).texts(), (std::vector<QString>{"Header 2", "second"}));
    EXPECT_EQ(job.page(3).texts(), (std::vector<QString>{"Header 3"}));
    EXPECT_EQ(job.lineNumber(), 1);
}

TEST(PrintJobTest, StatusTextFillsPageAndLines) {
    PrintJob job;
    std::vector<QString> shown;
    job.setStatusHandler([&](const QString& text) { shown.push_back(text); });
    job.setStatusFormat("Printing Page %p\r%0\r%1");
    job.addStatusLine("");
    job.addStatusLine("");
    job.setStatusLine(0, "Smith");
    EXPECT_EQ(job.statusText(), "Printing Page 1\rSmith\r");
    job.newPage();
    job.newPage();
    EXPECT_EQ(job.statusText(), "Printing Page 3\rSmith\r");
    EXPECT_EQ(shown.back(), job.statusText());
    job.setStatusFormat("\rPreview Stopped at page %p! 100%% %5 %");
    EXPECT_EQ(job.statusText(), "\rPreview Stopped at page 3! 100%  %");
}

TEST(PrintJobTest, AbortStopsRecordingAndPaging) {
    PrintJob job;
    job.printAt(1, 1, "kept");
    job.abort();
    job.printAt(1, 2, "dropped");
    job.drawLine(0, 0, 1, 1);
    job.newPage();
    EXPECT_TRUE(job.aborted());
    EXPECT_TRUE(job.recording().aborted);
    EXPECT_EQ(job.pageNumber(), 1);
    EXPECT_EQ(job.page(1).texts(), (std::vector<QString>{"kept"}));
}

TEST(PrintJobTest, AbortSeenAtPageStartAddsNoPage) {
    PrintJob job;
    int headers = 0;
    job.setNewPageHandler([&](PrintJob&) { ++headers; });
    // A Cancel click handled while the job lets events run.
    job.setYieldHandler([&] { job.abort(); });
    job.newPage();
    EXPECT_TRUE(job.aborted());
    EXPECT_EQ(job.pageNumber(), 1);
    EXPECT_EQ(headers, 0);
}

TEST(TextMetricsTest, ArialIsMeasuredAsLiberationSans) {
    EXPECT_EQ(QFontInfo(arial(10).toQFont()).family(), "Liberation Sans");
    // 'M' advances 1706/2048 em; at 72 points an em is one inch.
    EXPECT_NEAR(text_metrics::width(arial(72), "MMMMMMMMMM"), 10 * 1706.0 / 2048, 0.01);
    EXPECT_NEAR(text_metrics::width(arial(10), "Velmontra") * 2,
                text_metrics::width(arial(20), "Velmontra"), 1e-3);
    EXPECT_NEAR(text_metrics::ascent(arial(72)), 0.905, 0.01);
    EXPECT_GT(text_metrics::lineSpacing(arial(10)), text_metrics::height(arial(10)) - 1e-9);
}

}  // namespace
}  // namespace vm
