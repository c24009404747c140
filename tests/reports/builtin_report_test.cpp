#include "reports/builtin_report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <vector>

#include "core/address_file.h"
#include "core/messages.h"
#include "print/job_players.h"
#include "print/pdf_probe.h"
#include "print/print_job.h"
#include "print/text_metrics.h"
#include "xbase/table.h"

namespace vm {
namespace {

using Record = std::map<std::string, QString>;
using Words = std::vector<test::PdfProbe::Word>;

constexpr double kInch = 0.01;  // position tolerance
// The records' area of a Letter page: from 1.5 inch down to 10 inch.
constexpr double kBodyTop = 1.5;
constexpr double kBodyBottom = 10.0;
const QDate kToday(2024, 5, 6);
const QString kTodayText = QStringLiteral("05/06/2024");

const PrintFont kArial9{.family = QStringLiteral("Arial"), .pointSize = 9};

int linesPerPage() {
    return static_cast<int>((kBodyBottom - kBodyTop) / text_metrics::lineSpacing(kArial9) + 1e-6);
}

BuiltInReportOptions reportOptions(int report) {
    BuiltInReportOptions options;
    options.report = report;
    options.title = QStringLiteral("Report %1").arg(report);
    options.today = kToday;
    return options;
}

Record person() {
    return {{"LNAME", "Public"},     {"FNAME", "John"},
            {"MIDDLE", "Q"},         {"PREFIX", "Mr"},
            {"TITLE", "Director"},   {"ORG", "Acme"},
            {"STREET", "12 Elm St"}, {"CITY", "Springfield"},
            {"STATE", "IL"},         {"ZIP", "62701"},
            {"COUNTRY", "USA"},      {"PHONE", "555-0100"},
            {"FAX", "555-0199"},     {"EMAIL", "jq@acme.example"},
            {"DATE", "19970428"}};
}

Record named(const QString& lastName) {
    return {{"LNAME", lastName}};
}

QString memoOfLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'));
    return lines.join('\n');
}

Words wordsOnPage(const Words& words, int page) {
    Words result;
    for (const auto& word : words) {
        if (word.page == page) result.push_back(word);
    }
    return result;
}

std::optional<test::PdfProbe::Word> findWord(const Words& words, const QString& text) {
    for (const auto& word : words) {
        if (word.text == text) return word;
    }
    return std::nullopt;
}

class BuiltInReportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // An address file of these records in last-name order, on its first one.
    xbase::Table& table(const std::vector<Record>& records) {
        const QString path =
            dir_.filePath(QStringLiteral("add%1.dbf").arg(++files_, 4, 10, QChar('0')));
        MessageScript quiet;
        EXPECT_TRUE(address_file::create(path, NewFileWidths()));
        table_ = address_file::openTableFile(path);
        EXPECT_TRUE(table_.has_value());
        for (const Record& record : records) {
            table_->append();
            table_->setLogical(table_->requireField("ISDEL"), false);
            for (const auto& [field, value] : record) {
                if (field == "MEMO") {
                    table_->setMemo(table_->requireField("MEMO"), value.toStdString());
                } else {
                    table_->setString(field, value.toStdString());
                }
            }
            table_->commit();
        }
        table_->setShowDeleted(false);
        table_->setOrder("LNAME");
        table_->first();
        return *table_;
    }

    BuiltInReportResult print(PrintJob& job, const BuiltInReportOptions& options,
                              const std::function<bool()>& stop = {},
                              const std::function<void()>& afterRecord = {}) {
        prepareReportJob(job);
        return printBuiltInReport(job, *table_, options, stop, afterRecord);
    }

    // The job as a PDF file, read back.
    test::PdfProbe pdf(const PrintJob& job) {
        const QString path = dir_.filePath(QStringLiteral("report%1.pdf").arg(++pdfs_));
        EXPECT_TRUE(writeJobPdf(job.recording(), path));
        return test::PdfProbe(path, dir_.path());
    }

    bool pdfTools() const { return test::PdfProbe::toolsInstalled(); }

    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
    int files_ = 0;
    int pdfs_ = 0;
};

struct ColumnCase {
    int report;
    std::vector<std::pair<QString, double>> wordsAt;  // first word of a value or heading, its x
};

// Every column starts at its tab stop (1 inch margin plus the widths before
// it) plus the stop's margin.
TEST_F(BuiltInReportTest, ColumnsStartAtTheirTabStops) {
    if (!pdfTools()) GTEST_SKIP() << "poppler tools missing";
    const std::vector<ColumnCase> cases = {
        {1,
         {{"Name", 1.02},
          {"Address", 2.77},
          {"City/St/Zip", 4.92},
          {"Phone", 6.92},
          {"Public,", 1.02},
          {"12", 2.77},
          {"Springfield,", 4.92},
          {"555-0100", 6.92}}},
        {2,
         {{"Name", 1.02},
          {"Organization", 3.02},
          {"Phone", 5.52},
          {"Fax", 7.02},
          {"Public,", 1.02},
          {"Acme", 3.02},
          {"555-0100", 5.52},
          {"555-0199", 7.02}}},
        {3,
         {{"Organization", 1.02},
          {"Name", 3.52},
          {"Phone", 5.52},
          {"Fax", 7.02},
          {"Acme", 1.02},
          {"Public,", 3.52},
          {"555-0100", 5.52},
          {"555-0199", 7.02}}},
        {4,
         {{"Name", 1.02},
          {"Title", 3.77},
          {"Street", 1.52},
          {"City/State/Zip", 3.77},
          {"Country", 6.77},
          {"Phone,Fax", 1.52},
          {"Email", 3.77},
          {"Date", 6.77},
          {"Public,", 1.02},
          {"Director,", 3.77},
          {"12", 1.52},
          {"Springfield,", 3.77},
          {"USA", 6.77},
          {"Ph:", 1.52},
          {"jq@acme.example", 3.77},
          {"19970428", 6.77}}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.report);
        table({person()});
        PrintJob job;
        print(job, reportOptions(c.report));
        const Words words = pdf(job).words();
        for (const auto& [text, x] : c.wordsAt) {
            const auto word = findWord(words, text);
            ASSERT_TRUE(word) << text.toStdString();
            EXPECT_NEAR(word->inches.left(), x, kInch) << text.toStdString();
        }
    }
}

// A record line past the bottom of the body starts a new page, and every page
// carries the title, its number at the top right and the date below it.
TEST_F(BuiltInReportTest, RecordsFillPagesUnderAHeaderOnEach) {
    if (!pdfTools()) GTEST_SKIP() << "poppler tools missing";
    const int perPage = linesPerPage();
    const int count = 2 * perPage + 3;
    std::vector<Record> records;
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names << QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
        records.push_back(named(names.last()));
    }
    table(records);
    BuiltInReportOptions options = reportOptions(1);
    options.title = QStringLiteral("Members");
    PrintJob job;
    EXPECT_EQ(print(job, options).records, count);
    const test::PdfProbe probe = pdf(job);
    ASSERT_EQ(probe.info("Pages"), "3");

    const Words words = probe.words();
    QStringList printed;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const Words onPage = wordsOnPage(words, page);
        const auto title = findWord(onPage, "Members");
        const auto pageWord = findWord(onPage, "Page");
        const auto number = findWord(onPage, QString::number(page));
        const auto date = findWord(onPage, kTodayText);
        ASSERT_TRUE(title && pageWord && number && date);
        EXPECT_NEAR(title->inches.left(), 1.0, kInch);
        EXPECT_NEAR(number->inches.right(), 8.0, kInch);
        EXPECT_NEAR(date->inches.right(), 8.0, kInch);
        EXPECT_LT(pageWord->inches.bottom(), 1.0);
        EXPECT_GT(date->inches.top(), pageWord->inches.bottom() - kInch);
        EXPECT_TRUE(findWord(onPage, "City/St/Zip"));
        int onThisPage = 0;
        for (const auto& word : onPage) {
            if (!word.text.startsWith('P') || !word.text.endsWith(',')) continue;
            printed << word.text.chopped(1);
            ++onThisPage;
            EXPECT_GT(word.inches.top(), kBodyTop);
            EXPECT_LT(word.inches.bottom(), kBodyBottom);
        }
        EXPECT_EQ(onThisPage, page < 3 ? perPage : 3);
    }
    EXPECT_EQ(printed, names);
}

// A value wider than its column is cut 0.2 inch before the column's edge.
TEST_F(BuiltInReportTest, LongValueIsCutAtItsColumn) {
    if (!pdfTools()) GTEST_SKIP() << "poppler tools missing";
    Record record = named("Public");
    record["ORG"] = QString(30, 'W');
    table({record});
    PrintJob job;
    print(job, reportOptions(2));
    constexpr int kDpi = 200;
    const test::PdfProbe probe = pdf(job);
    const QImage page = probe.rasterPage(1, kDpi);
    ASSERT_FALSE(page.isNull());
    // The organisation's column runs from 3.0 inch for 2.5 inches; the text
    // starts at 3.02 and may show up to 3.02 + 2.5 - 0.2, on the name's line.
    const auto name = findWord(probe.words(), "Public,");
    ASSERT_TRUE(name);
    // Rows through the middle of the line, clear of the rule above it.
    const double middle = name->inches.center().y();
    const int top = int((middle - 0.03) * kDpi), bottom = int((middle + 0.03) * kDpi);
    int inkRight = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = int(3.0 * kDpi); x < int(5.5 * kDpi); ++x) {
            if (qGray(page.pixel(x, y)) < 128) inkRight = std::max(inkRight, x);
        }
    }
    EXPECT_LE(inkRight, 5.32 * kDpi);
    EXPECT_GT(inkRight, 5.2 * kDpi);  // the text does reach the cut
}

// A memo longer than a page goes on over the following pages, each under
// the page header, none below the body.
TEST_F(BuiltInReportTest, LongMemoRunsOverPagesUnderTheHeader) {
    if (!pdfTools()) GTEST_SKIP() << "poppler tools missing";
    Record record = named("Public");
    record["MEMO"] = memoOfLines(100);
    table({record, named("Quincy")});
    BuiltInReportOptions options = reportOptions(1);
    options.printMemo = true;
    PrintJob job;
    print(job, options);
    const test::PdfProbe probe = pdf(job);
    const int pages = probe.info("Pages").toInt();
    // One record line, the memo and the next record line.
    EXPECT_EQ(pages, (102 + linesPerPage() - 1) / linesPerPage());
    ASSERT_GE(pages, 2);

    const Words words = probe.words();
    QStringList memo;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const Words onPage = wordsOnPage(words, page);
        EXPECT_TRUE(findWord(onPage, "Page") && findWord(onPage, QString::number(page)));
        EXPECT_TRUE(findWord(onPage, "City/St/Zip"));
        bool first = true;
        for (const auto& word : onPage) {
            if (!word.text.startsWith('m')) continue;
            memo << word.text;
            EXPECT_NEAR(word.inches.left(), 1.02, kInch);
            EXPECT_LT(word.inches.bottom(), kBodyBottom);
            // A continuation page starts with the memo on the body's first line.
            if (first && page > 1) {
                EXPECT_LT(word.inches.top(), kBodyTop + 0.15);
            }
            first = false;
        }
    }
    EXPECT_EQ(memo, memoOfLines(100).split('\n'));
    EXPECT_TRUE(findWord(wordsOnPage(words, pages), "Quincy,"));
}

std::vector<ShapeOp> shades(const RecordedPage& page) {
    std::vector<ShapeOp> result;
    for (const DrawOp& op : page.ops) {
        const auto* shape = std::get_if<ShapeOp>(&op);
        if (shape && !shape->outlined) result.push_back(*shape);
    }
    return result;
}

std::optional<TextOp> textOp(const RecordedPage& page, const QString& text) {
    for (const DrawOp& op : page.ops) {
        const auto* drawn = std::get_if<TextOp>(&op);
        if (drawn && drawn->text == text) return *drawn;
    }
    return std::nullopt;
}

// Codes print on a 5 % band and memo lines on 10 % bands across the body,
// each on its own line; an empty or blank memo prints nothing.
TEST_F(BuiltInReportTest, CodesAndMemoLinesAreShadedAcrossTheBody) {
    Record first = named("Adams");
    first["CODES"] = "VIP";
    first["MEMO"] = "Call first\nThen write";
    Record second = named("Baker");
    second["MEMO"] = "   ";
    table({first, second});
    BuiltInReportOptions options = reportOptions(1);
    options.printCodes = true;
    options.printMemo = true;
    PrintJob job;
    print(job, options);

    const RecordedPage& page = job.page(1);
    const auto name = textOp(page, "Adams, ");
    const auto codes = textOp(page, "Codes: VIP");
    const auto memo1 = textOp(page, "Call first");
    const auto memo2 = textOp(page, "Then write");
    const auto next = textOp(page, "Baker, ");
    ASSERT_TRUE(name && codes && memo1 && memo2 && next);
    const double line = job.lineHeight();
    EXPECT_NEAR(codes->at.y() - name->at.y(), line, 1e-9);
    EXPECT_NEAR(memo1->at.y() - codes->at.y(), line, 1e-9);
    EXPECT_NEAR(memo2->at.y() - memo1->at.y(), line, 1e-9);
    EXPECT_NEAR(next->at.y() - memo2->at.y(), line, 1e-9);
    EXPECT_NEAR(codes->at.x(), 1.02, 1e-9);
    EXPECT_NEAR(memo1->at.x(), 1.02, 1e-9);

    const std::vector<ShapeOp> bands = shades(page);
    ASSERT_EQ(bands.size(), 3u);  // the codes and two memo lines; Baker's blank memo none
    const std::pair<const TextOp*, int> expected[] = {
        {&*codes, 242}, {&*memo1, 230}, {&*memo2, 230}};
    for (size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bands[i].brush.color,
                  QColor(expected[i].second, expected[i].second, expected[i].second));
        EXPECT_NEAR(bands[i].rect.left(), 1.0, 1e-9);
        EXPECT_NEAR(bands[i].rect.right(), 8.0, 1e-9);
        EXPECT_LT(bands[i].rect.top(), expected[i].first->at.y());
        EXPECT_GT(bands[i].rect.bottom(), expected[i].first->at.y());
    }
}

// The page header leaves Arial 9 regular, so report 4's records print in
// it too; its records are parted by a silver rule across the body.
TEST_F(BuiltInReportTest, ReportFourPrintsInArialNineWithSilverRules) {
    table({person(), named("Quincy")});
    PrintJob job;
    print(job, reportOptions(4));
    const RecordedPage& page = job.page(1);
    const auto name = textOp(page, "Public, Mr John Q.");
    const auto phone = textOp(page, "Ph: 555-0100  Fax: 555-0199  ");
    const auto next = textOp(page, "Quincy, ");
    ASSERT_TRUE(name && phone && next);
    EXPECT_EQ(name->font, kArial9);
    EXPECT_EQ(phone->font, kArial9);
    // Three lines, the rule's line, then the next record.
    EXPECT_NEAR(next->at.y() - name->at.y(), 4 * job.lineHeight(), 1e-9);

    std::vector<LineOp> silver;
    for (const DrawOp& op : page.ops) {
        const auto* line = std::get_if<LineOp>(&op);
        if (line && line->pen.color == QColor(192, 192, 192)) silver.push_back(*line);
    }
    ASSERT_EQ(silver.size(), 2u);
    EXPECT_NEAR(silver[0].from.x(), 1.0, 1e-9);
    EXPECT_NEAR(silver[0].to.x(), 8.0, 1e-9);
    EXPECT_GT(silver[0].from.y(), phone->at.y());
    EXPECT_LT(silver[0].from.y(), next->at.y());
}

// The body is ruled at its top and bottom on every page.
TEST_F(BuiltInReportTest, BodyIsRuledAtTopAndBottom) {
    table({named("Public")});
    PrintJob job;
    print(job, reportOptions(3));
    std::vector<QLineF> rules;
    for (const DrawOp& op : job.page(1).ops) {
        if (const auto* line = std::get_if<LineOp>(&op)) rules.emplace_back(line->from, line->to);
    }
    EXPECT_EQ(rules, (std::vector<QLineF>{{1.0, kBodyTop, 8.0, kBodyTop},
                                          {1.0, kBodyBottom, 8.0, kBodyBottom}}));
}

// The run starts at the table's current record and ends when asked to.
TEST_F(BuiltInReportTest, StartsAtTheCurrentRecordAndStopsWhenAsked) {
    table({named("Adams"), named("Baker"), named("Clark"), named("Davis"), named("Evans")});
    table_->next();  // Baker
    int seen = 0;
    PrintJob job;
    const BuiltInReportResult result = print(
        job, reportOptions(1), [&] { return seen == 2; }, [&] { ++seen; });
    EXPECT_EQ(result.records, 2);
    EXPECT_TRUE(result.stopped);
    const std::vector<QString> texts = job.page(1).texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Baker, "), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Clark, "), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Adams, "), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Davis, "), texts.end());

    table({named("Adams"), named("Baker")});
    PrintJob aborted;
    const BuiltInReportResult cancelled =
        print(aborted, reportOptions(1), {}, [&] { aborted.abort(); });
    EXPECT_EQ(cancelled.records, 1);
    EXPECT_TRUE(cancelled.stopped);
}

// A page too small for a single body line still takes one line each, so the
// run ends: the first page holds only the header, then the record and each
// memo line get a page of their own.
TEST_F(BuiltInReportTest, PageTooSmallForALineStillEnds) {
    Record record = named("Public");
    record["MEMO"] = memoOfLines(3);
    table({record});
    BuiltInReportOptions options = reportOptions(1);
    options.printMemo = true;
    PrintJob job(PaperSetup::custom(8.5, 2.6));
    print(job, options);
    ASSERT_EQ(job.pageNumber(), 5);
    for (int page = 2; page <= 5; ++page) {
        const std::vector<QString> texts = job.page(page).texts();
        const QString body =
            page == 2 ? QStringLiteral("Public, ") : memoOfLines(3).split('\n')[page - 3];
        EXPECT_NE(std::find(texts.begin(), texts.end(), body), texts.end()) << page;
        EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Page %1").arg(page)),
                  texts.end());
    }
}

TEST(PrepareReportJobTest, TitleAndStatusText) {
    PrintJob job;
    prepareReportJob(job);
    EXPECT_EQ(job.title(), "Velmontra");
    EXPECT_EQ(job.statusText(), "Printing Page 1\r\r");
    job.setStatusLine(1, "Adams");
    EXPECT_EQ(job.statusText(), "Printing Page 1\r\rAdams");
}

}  // namespace
}  // namespace vm
