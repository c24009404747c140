#include "reports/builtin_report.h"

#include <QMarginsF>
#include <QRectF>
#include <algorithm>
#include <array>
#include <vector>

#include "core/field_text.h"
#include "core/shortdate.h"
#include "core/textutil.h"
#include "layout/layout_units.h"
#include "layout/text_wrap.h"
#include "print/print_job.h"
#include "xbase/table.h"

namespace vm {

namespace {

constexpr double kLeftMargin = 1.0;
constexpr double kTabMargin = 0.02;
// A column's value is cut this far before the column's right edge.
constexpr double kColumnClipInset = 0.2;
constexpr int kCodesShade = 5;
constexpr int kMemoShade = 10;

const PrintFont kTitleFont{
    .family = QStringLiteral("Times New Roman"), .pointSize = 14, .bold = true};
const PrintFont kHeadingFont{.family = QStringLiteral("Arial"), .pointSize = 9, .bold = true};
// Every report's records, codes and memo print in the font the page header
// leaves behind.
const PrintFont kRecordFont{.family = QStringLiteral("Arial"), .pointSize = 9};
const PrintPen kBlackPen{Qt::black, 1.0, PenUnit::DevicePixels};
const PrintPen kSilverPen{QColor(192, 192, 192), 1.0, PenUnit::DevicePixels};

// How one report looks: its columns, their headings and the lines a record
// takes.
struct ReportShape {
    std::vector<double> tabWidths;      // the stops follow each other from the left margin
    double headingOffset;               // below the top margin
    std::vector<QStringList> headings;  // per row, one text per stop
};

const ReportShape& reportShape(int report) {
    static const std::array<ReportShape, 4> shapes{{
        {{1.75, 2.15, 2.0, 1.5}, 0.8, {{"Name", "Address", "City/St/Zip", "Phone"}}},
        {{2.0, 2.5, 1.5, 1.35}, 0.8, {{"Name", "Organization", "Phone", "Fax"}}},
        {{2.5, 2.0, 1.5, 1.35}, 0.8, {{"Organization", "Name", "Phone", "Fax"}}},
        {{0.5, 2.25, 3.0, 1.5},
         0.5,
         {{"Name", "", "Title and Organization", ""},
          {"", "Street", "City/State/Zip", "Country"},
          {"", "Phone,Fax", "Email", "Date"}}},
    }};
    return shapes.at(static_cast<size_t>(report - 1));
}

// A value printed at a tab stop, cut to its width less the clip inset; a
// width of 0 is the stop's own.
struct Cell {
    int tab;
    QString text;
    double width = 0.0;
};
using RecordLine = std::vector<Cell>;

std::vector<RecordLine> recordLines(int report, const xbase::Table& table) {
    using namespace report_values;
    const auto field = [&](const char* name) { return fieldText(table, name); };
    const QString name = listName(field("LNAME"), field("FNAME"), field("MIDDLE"));
    switch (report) {
        case 1:
            return {{{0, name},
                     {1, field("STREET")},
                     {2, cityLineA(field("CITY"), field("STATE"), field("ZIP"))},
                     {3, field("PHONE")}}};
        case 2:
            return {{{0, name}, {1, field("ORG")}, {2, field("PHONE")}, {3, field("FAX")}}};
        case 3:
            return {{{0, field("ORG")}, {1, name}, {2, field("PHONE")}, {3, field("FAX")}}};
        default:
            // Report 4's values may run past their stops.
            return {
                {{0, formalName(field("LNAME"), field("PREFIX"), field("FNAME"), field("MIDDLE")),
                  2.75},
                 {2, titleAndOrganization(field("TITLE"), field("ORG")), 4.5}},
                {{1, field("STREET"), 2.25},
                 {2, cityLineB(field("CITY"), field("STATE"), field("ZIP")), 3.0},
                 {3, field("COUNTRY"), 1.5}},
                {{1, phoneAndFax(field("PHONE"), field("FAX")), 2.25},
                 {2, field("EMAIL"), 3.0},
                 {3, field("DATE"), 1.5}}};
    }
}

// The records' area: an inch below the top margin down to half an inch above
// the bottom one, as wide as the rules drawn along its edges.
QRectF bodyArea(const PrintJob& job) {
    const QMarginsF& m = job.margins();
    return QRectF(QPointF(m.left(), m.top() + 1.0), QPointF(job.pageWidth() - m.left() + m.right(),
                                                            job.pageHeight() - m.bottom() - 0.5));
}

// While it lives, the job has one tab stop across the body, shaded; the
// report's own stops come back afterwards.
class BodyWideTab {
public:
    BodyWideTab(PrintJob& job, int shadePercent) : job_(job) {
        const QRectF body = job.section();
        job_.saveTabs();
        job_.clearTabs();
        job_.addTab(
            {body.left(), body.width(), TabJustify::Left, kTabMargin, BoxNone, shadePercent});
    }
    ~BodyWideTab() { job_.restoreTabs(); }
    BodyWideTab(const BodyWideTab&) = delete;
    BodyWideTab& operator=(const BodyWideTab&) = delete;

private:
    PrintJob& job_;
};

class BuiltInReportRun {
public:
    BuiltInReportRun(PrintJob& job, const BuiltInReportOptions& options)
        : job_(job),
          options_(options),
          report_(std::clamp(options.report, 1, 4)),
          shape_(reportShape(report_)),
          date_(formatShortDate(options.today, defaultShortDatePattern)) {}

    void start() {
        QMarginsF margins = job_.margins();
        margins.setLeft(kLeftMargin);
        job_.setMargins(margins);
        job_.setPen(kBlackPen);
        // The memo wraps as wide as the page less the left margin on both
        // sides and a quarter inch.
        memoWidth_ =
            static_cast<int>((job_.pageWidth() - 2 * kLeftMargin - 0.25) * kLayoutPixelsPerInch);
        job_.clearTabs();
        double position = kLeftMargin;
        for (const double width : shape_.tabWidths) {
            job_.addTab({position, width, TabJustify::Left, kTabMargin, BoxNone, 0});
            position += width;
        }
        printPageHeader();
    }

    void printRecord(const xbase::Table& table) {
        const std::vector<RecordLine> lines = recordLines(report_, table);
        if (job_.linesLeft() < static_cast<int>(lines.size())) startPage();
        job_.setBold(false);
        for (const RecordLine& line : lines) {
            for (const Cell& cell : line) printColumn(cell);
            job_.newLine();
        }
        if (options_.printCodes) printCodes(fieldText(table, "CODES"));
        if (options_.printMemo) {
            printMemo(QString::fromStdString(table.getMemo(table.requireField("MEMO"))));
        }
        if (lines.size() > 1 && job_.linesLeft() > 3) printSeparator();
    }

private:
    void startPage() {
        job_.newPage();
        printPageHeader();
    }

    void printPageHeader() {
        job_.resetSection();
        job_.setFont(kTitleFont);
        job_.gotoFirstLine();
        job_.print(options_.title);
        const double right = job_.section().right();
        job_.printRightAt(right, job_.cursorY(),
                          QStringLiteral("Page ") + QString::number(job_.pageNumber()));
        job_.newLine();
        job_.printRightAt(right, job_.cursorY(), date_);

        job_.setFont(kHeadingFont);
        job_.setCursor(kLeftMargin, job_.margins().top() + shape_.headingOffset);
        job_.newLine();
        for (const QStringList& row : shape_.headings) job_.printTabbedLine(row.join('\t'));
        job_.setFont(kRecordFont);

        const QRectF body = bodyArea(job_);
        job_.setSection(body);
        job_.drawLine(body.left(), body.top(), body.right(), body.top());
        job_.drawLine(body.left(), body.bottom(), body.right(), body.bottom());
        job_.gotoFirstLine();
    }

    void printColumn(const Cell& cell) {
        if (cell.text.isEmpty()) return;
        const PrintTab& stop = job_.tabs().at(cell.tab);
        const double x = stop.position + stop.margin;
        const double y = job_.cursorY();
        const double height = job_.textHeight();
        const double width = cell.width > 0 ? cell.width : stop.width;
        job_.printClipped(x, y, cell.text,
                          QRectF(x, y - height, width - kColumnClipInset, 2 * height));
    }

    void printCodes(const QString& codes) {
        if (codes.isEmpty()) return;
        if (job_.linesLeft() == 0) startPage();
        const BodyWideTab codesTab(job_, kCodesShade);
        job_.printTab(QStringLiteral("Codes: ") + codes);
        job_.newLine();
    }

    void printMemo(const QString& memo) {
        const QStringList lines = wrapLines({memo}, kRecordFont.toQFont(), memoWidth_);
        if (lines.size() == 1 && trim(lines.first()).isEmpty()) return;
        qsizetype next = 0;
        while (next < lines.size() && !job_.aborted()) {
            // The page header needs the report's stops, so the memo's stop
            // lives for one page at a time. Each page takes at least one line,
            // however small it is.
            if (job_.linesLeft() == 0) startPage();
            const BodyWideTab memoTab(job_, kMemoShade);
            do {
                job_.printTab(lines.at(next++));
                job_.newLine();
            } while (next < lines.size() && job_.linesLeft() > 0);
        }
    }

    // Report 4 parts its records with a light rule.
    void printSeparator() {
        const QRectF body = bodyArea(job_);
        job_.setPen(kSilverPen);
        job_.drawLine(body.left(), job_.cursorY(), body.right(), job_.cursorY());
        job_.setPen(kBlackPen);
        job_.newLine();
    }

    PrintJob& job_;
    const BuiltInReportOptions& options_;
    const int report_;
    const ReportShape& shape_;
    const QString date_;
    int memoWidth_ = 0;
};

}  // namespace

void prepareReportJob(PrintJob& job) {
    job.setTitle(QStringLiteral("Velmontra"));
    job.setMargins({0.5, 0.5, 0.5, 0.5});
    job.setStatusFormat(QStringLiteral("Printing Page %p\r%0\r%1"));
    job.addStatusLine(QString());
    job.addStatusLine(QString());
}

BuiltInReportResult printBuiltInReport(PrintJob& job, xbase::Table& table,
                                       const BuiltInReportOptions& options,
                                       const std::function<bool()>& stop,
                                       const std::function<void()>& afterRecord) {
    BuiltInReportRun run(job, options);
    run.start();
    BuiltInReportResult result;
    while (!table.eof()) {
        if (job.aborted() || (stop && stop())) {
            result.stopped = true;
            break;
        }
        run.printRecord(table);
        ++result.records;
        if (afterRecord) afterRecord();
        table.next();
    }
    return result;
}

}  // namespace vm
