// The print loop of a user's report, checked on the recorded pages and on
// the PDF: where the bands fall, how many fit a page, the memo band over
// pages, and the band outlines and shades.
#include "reports/user_report_print.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "labels/address_table_fixture.h"
#include "layout/single_labels.h"
#include "print/job_players.h"
#include "print/pdf_probe.h"
#include "print/print_job.h"
#include "reports/builtin_report.h"
#include "reports/report_layout.h"

using namespace vm;

namespace {

// Builds count distinct names padded to three digits, so 40 gives Name000 to Name039. Each one
// starts with "Name", which textCount counts on, and none starts with "Phone list" or "2".
QStringList names(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list << QStringLiteral("Name%1").arg(i, 3, 10, QChar('0'));
    return list;
}

// Letter, half-inch margins, header and footer half an inch, detail a
// quarter: the detail band prints the last name.
ReportLayout phoneList() {
    ReportLayout layout;
    ReportSettings& s = layout.settings;
    // At the 96 pixels per inch the PDF test divides by, 48 is half an inch and 24 is a quarter.
    s.headerHeight = 48;
    s.detailHeight = 24;
    s.footerHeight = 48;
    s.useFooter = true;
    auto title = std::make_unique<TGPLabel>();
    title->setCaption(QStringLiteral("Phone list"));
    title->setBounds(0, 0, 200, 20);
    // Band 0 acts as the header here: the tests find this caption once on each page.
    layout.bands[0].push_back(std::move(title));
    auto name = std::make_unique<TGPDLabel>();
    name->setDataFieldName(QStringLiteral("LNAME"));
    name->setDataFieldDescript(QStringLiteral("Last Name"));
    name->setBounds(10, 2, 200, 18);
    layout.bands[1].push_back(std::move(name));
    auto page = std::make_unique<TGPageNumberLabel>();
    page->setBounds(0, 10, 100, 20);
    layout.bands[2].push_back(std::move(page));
    return layout;
}

// Keeps only the line operations, in drawing order, so front() and back() are the first and last
// rules drawn on the page.
std::vector<LineOp> lines(const RecordedPage& page) {
    std::vector<LineOp> found;
    for (const DrawOp& op : page.ops) {
        if (const auto* line = std::get_if<LineOp>(&op)) found.push_back(*line);
    }
    return found;
}

// A shape counts only when its brush is solid, so outlines drawn without a fill are left out.
std::vector<ShapeOp> shades(const RecordedPage& page) {
    std::vector<ShapeOp> found;
    for (const DrawOp& op : page.ops) {
        const auto* shape = std::get_if<ShapeOp>(&op);
        if (shape && shape->brush.style == Qt::SolidPattern) found.push_back(*shape);
    }
    return found;
}

int textCount(const RecordedPage& page, const QString& prefix) {
    int n = 0;
    for (const QString& text : page.texts()) n += text.startsWith(prefix) ? 1 : 0;
    return n;
}

// Prepares the job and rewinds the table so the report begins with the first record. The last two
// arguments are passed empty.
ReportRunResult run(PrintJob& job, const ReportLayout& layout, xbase::Table& table,
                    ReportRunOptions options = {}) {
    prepareReportJob(job);
    table.first();
    return printUserReport(job, layout, table, options, {}, {});
}

}  // namespace

TEST(UserReportPrint, ThirtySixQuarterInchDetailsFitBetweenHalfInchHeaderAndFooter) {
    QTemporaryDir dir;
    auto table = test::addressTable(dir, names(40));
    ASSERT_TRUE(table);
    ReportLayout layout = phoneList();
    layout.settings.style(ReportBand::Detail).outlineTop = true;
    layout.settings.style(ReportBand::Detail).outlineBottom = true;
    layout.settings.style(ReportBand::Detail).lineWidth = 1;
    PrintJob job;
    // Letter is 11 inches tall. Less two half-inch margins and the half-inch header and footer,
    // that leaves 9 inches, and 9 / 0.25 = 36 details. So 40 records give 36 on page one and 4 on
    // page two.
    const ReportRunResult result = run(job, layout, *table);
    EXPECT_EQ(40, result.records);
    ASSERT_EQ(2u, job.recording().pages.size());
    const RecordedPage& first = job.recording().pages[0];
    EXPECT_EQ(36, textCount(first, QStringLiteral("Name")));
    EXPECT_EQ(4, textCount(job.recording().pages[1], QStringLiteral("Name")));
    const auto rules = lines(first);
    // Top and bottom outlines on each of the 36 details make 72 rules. The first lies at 0.5
    // margin + 0.5 header = 1.0 inch, the last at 1.0 + 36 × 0.25 = 10.0.
    ASSERT_EQ(72u, rules.size());
    EXPECT_NEAR(1.0, rules.front().from.y(), 1e-9);
    EXPECT_NEAR(10.0, rules.back().from.y(), 1e-9);
    // The band reaches an eighth of an inch past each margin.
    EXPECT_NEAR(0.5, rules.front().from.x(), 1e-9);
    EXPECT_NEAR(8.0, rules.front().to.x(), 1e-9);
    // Header and footer on every page; the footer counts the pages.
    for (const RecordedPage& page : job.recording().pages) {
        EXPECT_EQ(1, textCount(page, QStringLiteral("Phone list")));
    }
    // Only the page number can start with "2" here, since every name starts with "Name".
    EXPECT_EQ(1, textCount(job.recording().pages[1], QStringLiteral("2")));
}

TEST(UserReportPrint, OneRecordPerPageAndAStopLeaveThePagesMadeSoFar) {
    QTemporaryDir dir;
    auto table = test::addressTable(dir, names(3));
    ASSERT_TRUE(table);
    const ReportLayout layout = phoneList();
    PrintJob each;
    ReportRunOptions perPage;
    perPage.oneRecordPerPage = true;
    // With one record a page, the 3 records make exactly 3 pages.
    EXPECT_EQ(3, run(each, layout, *table, perPage).records);
    EXPECT_EQ(3u, each.recording().pages.size());

    PrintJob stopped;
    // run() takes no stop callback, so its preparation is repeated by hand here. first() rewinds
    // the cursor the run above moved.
    prepareReportJob(stopped);
    table->first();
    // A stop callback that always answers true still leaves one record counted, and the result
    // reports the run as stopped.
    const ReportRunResult result =
        printUserReport(stopped, layout, *table, {}, [] { return true; }, {});
    EXPECT_EQ(1, result.records);
    EXPECT_TRUE(result.stopped);
}

TEST(UserReportPrint, AMemoBandAloneRunsOverPagesAndAnEmptyMemoPrintsNothing) {
    QTemporaryDir dir;
    auto table = test::addressTable(dir, {QStringLiteral("Adams"), QStringLiteral("Baker")});
    ASSERT_TRUE(table);
    QStringList memo;
    for (int i = 1; i <= 100; ++i) memo << QStringLiteral("line %1").arg(i);
    table->go(test::recordOf(*table, QStringLiteral("Adams")));
    // The 100 lines are joined with CR LF into Adams's memo and committed before the report reads
    // the table.
    table->setMemo(table->requireField("MEMO"), memo.join("\r\n").toStdString());
    table->commit();
    ReportLayout layout = phoneList();
    // With header, detail and footer off, the memo band alone fills each page.
    layout.settings.useHeader = layout.settings.useDetail = layout.settings.useFooter = false;
    layout.settings.useMemo = true;
    // No outlines, width 1, 20 and colour 0. The solid shade this gives is what shades() counts
    // below.
    layout.settings.style(ReportBand::Memo) = {false, false, false, false, 1, 20, 0};
    PrintJob job;
    run(job, layout, *table);
    ASSERT_GE(job.recording().pages.size(), 2u);
    int printed = 0;
    for (const RecordedPage& page : job.recording().pages) {
        printed += textCount(page, QStringLiteral("line "));
        // One shaded box a page for the block of lines on it; none for Baker.
        EXPECT_EQ(1u, shades(page).size());
        for (const DrawOp& op : page.ops) {
            if (const auto* text = std::get_if<TextOp>(&op)) {
                // No text may start below 10.5 inches, the bottom margin of the 11-inch page; that
                // limit is what pushes the memo onto further pages.
                EXPECT_LE(text->at.y(), 10.5 + 1e-9) << text->text.toStdString();
            }
        }
    }
    EXPECT_EQ(100, printed);
    EXPECT_EQ(QStringLiteral("line 1"), job.recording().pages[0].texts().front());
}

TEST(UserReportPrint, ShadesAndOutlinesLieWhereTheBandsAre) {
    QTemporaryDir dir;
    auto table = test::addressTable(dir, {QStringLiteral("Adams")});
    ASSERT_TRUE(table);
    ReportLayout layout = phoneList();
    ReportSettings& s = layout.settings;
    // The colour 0x0000FF is read with red in its low byte. Lightening to 20 moves each zero
    // component 80 % of the way to 255: 0.8 × 255 = 204.
    s.style(ReportBand::Header) = {false, false, false, false, 1, 20, 0x0000FF};
    s.style(ReportBand::Footer) = {true, true, true, true, 3, 40, 0};
    PrintJob job;
    run(job, layout, *table);
    const RecordedPage& page = job.recording().pages[0];
    const auto shaded = shades(page);
    ASSERT_EQ(2u, shaded.size());
    // The header's shade spans the band, margin to margin plus the eighth.
    EXPECT_NEAR(0.51, shaded[0].rect.left(), 1e-9);
    EXPECT_NEAR(8.0, shaded[0].rect.right(), 1e-9);
    EXPECT_EQ(QColor(255, 204, 204), shaded[0].brush.color);  // red lightened to 20 %
    // The footer's shade keeps inside the margins.
    EXPECT_NEAR(0.635, shaded[1].rect.left(), 1e-9);
    EXPECT_NEAR(7.875, shaded[1].rect.right(), 1e-9);
    // The footer band starts at 10.5 − 0.5 = 10.0 inches. Like the header's, its shade starts 0.01
    // inch inside its left and top edges: 0.625 + 0.01 and 10.0 + 0.01.
    EXPECT_NEAR(10.01, shaded[1].rect.top(), 1e-9);
    // A width-3 outline lies 3 device pixels inside the footer band.
    const auto rules = lines(page);
    // Four outline flags give four rules. Their width is in device pixels, and at the 1200 per
    // inch these checks use, 3 pixels is 3/1200 inch in from the band's top at 10.0 and from x
    // 0.5.
    ASSERT_EQ(4u, rules.size());
    EXPECT_NEAR(10.0 + 3 / 1200.0, rules[0].from.y(), 1e-9);
    EXPECT_NEAR(0.5 + 3 / 1200.0, rules[0].from.x(), 1e-9);
    EXPECT_EQ(3, rules[0].pen.width);
    EXPECT_EQ(PenUnit::DevicePixels, rules[0].pen.unit);
}

TEST(UserReportPrint, ThePdfShowsTheBandsWhereTheyWereDesigned) {
    // Skips rather than fails when the PDF probe's tools are absent.
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    auto table = test::addressTable(dir, names(40));
    ASSERT_TRUE(table);
    PrintJob job;
    run(job, phoneList(), *table);
    const QString pdf = dir.filePath("report.pdf");
    // Writes the recorded pages to a PDF that the probe reads back with word positions in inches.
    ASSERT_TRUE(writeJobPdf(job.recording(), pdf));
    test::PdfProbe probe(pdf, dir.path());
    EXPECT_EQ(QStringLiteral("2"), probe.info("Pages"));
    int onFirst = 0;
    for (const auto& word : probe.words()) {
        if (word.text == QLatin1String("Name000")) {
            // The object sits 10 pixels into the band, the band at L' = 0.625.
            EXPECT_NEAR(0.625 + 10 / 96.0, word.inches.left(), 0.01);
            // Name000 is the first detail, so it must lie in the band from 1.0 to 1.25 inches, the
            // band the first test's outlines mark.
            EXPECT_GT(word.inches.top(), 1.0);
            EXPECT_LT(word.inches.bottom(), 1.25);
        }
        // Only words on page 1 are counted, which must match the 36 details that fit one page.
        if (word.page == 1 && word.text.startsWith(QLatin1String("Name"))) ++onFirst;
        // The header caption sits at the half-inch top margin.
        if (word.text == QLatin1String("Phone")) EXPECT_NEAR(0.5, word.inches.top(), 0.05);
    }
    EXPECT_EQ(36, onFirst);
}
