/*
 * Prints the Zip Code Count Report through a PrintJob. printZipReport sets up the job, prints a
 * header with printHeader, then flows the lines down ZipReportLayout::kColumns columns. It moves
 * to the next column when the job has no lines left, and to a new page after the last column. A
 * new-page handler installed for the run reprints the header and resets the section, so every page
 * gets its frame.
 */
#include "maintenance/bulk/zip_report.h"

#include "print/print_job.h"

namespace vm {

namespace {

using L = ZipReportLayout;

// The rule, title and page number at the top; the frame and the column
// rules below. Returns the text area, where the lines go.
QRectF printHeader(PrintJob& job) {
    const QRectF page = QRectF(job.margins().left(), job.margins().top(),
                               job.pageWidth() - job.margins().left() - job.margins().right(),
                               job.pageHeight() - job.margins().top() - job.margins().bottom());
    job.drawLine(page.left(), page.top(), page.right(), page.top());
    // The title's baseline sits 0.1 inch below the top rule, and the text area starts 0.1 inch
    // below the title's descent.
    const double baseline = page.top() + 0.1 + job.lineAscent();
    job.setBold(true);
    job.printAt(page.left(), baseline, QStringLiteral("Zip Code Count Report"));
    job.setBold(false);
    job.printRightAt(page.right(), baseline, QStringLiteral("Page %1").arg(job.pageNumber()));
    const QRectF area(page.left(), baseline + job.lineDescent() + 0.1, page.width(),
                      page.bottom() - (baseline + job.lineDescent() + 0.1));
    job.drawRect(area);
    // Only the rules between columns are drawn here; the frame gives the outer edges. With four
    // columns of 1.875 inches, the rules fall 1.875, 3.75 and 5.625 inches from the area's left
    // edge.
    for (int c = 1; c < L::kColumns; ++c) {
        const double x = area.left() + c * L::kColumnWidth;
        job.drawLine(x, area.top(), x, area.bottom());
    }
    return area;
}

void setColumnTabs(PrintJob& job, double left, bool shaded) {
    const int shade = shaded ? L::kShadePercent : 0;
    job.clearTabs();
    // There are two tabs per row: the first is kKeyWidth (0.6) wide, and the second takes the
    // remaining 1.275 inches, right-justified.
    job.addTab({.position = left, .width = L::kKeyWidth, .shadePercent = shade});
    job.addTab({.position = left + L::kKeyWidth,
                .width = L::kColumnWidth - L::kKeyWidth,
                .justify = TabJustify::Right,
                .margin = 0.08,
                .shadePercent = shade});
}

}  // namespace

void printZipReport(PrintJob& job, const QStringList& lines, const std::function<bool()>& stop) {
    job.setTitle(QStringLiteral("Velmontra"));
    job.setMargins({0.5, 1.0, 0.5, 1.0});
    job.setFont({.family = QStringLiteral("Arial"), .pointSize = 10});
    QRectF area = printHeader(job);
    job.setSection(area);
    job.setNewPageHandler([&area](PrintJob& j) {
        j.resetSection();
        area = printHeader(j);
        j.setSection(area);
        j.gotoFirstLine();
    });
    job.gotoFirstLine();
    int column = 0;
    int lineInColumn = 0;
    for (const QString& line : lines) {
        // Stop is checked before each line, so stopping keeps the lines already printed and still
        // finishes the job.
        if (stop && stop()) break;
        // When the column is full, the next line goes to the top of the next column, or after the
        // fourth column to a new page, whose handler reprints the header.
        if (job.linesLeft() == 0) {
            lineInColumn = 0;
            if (++column == L::kColumns) {
                column = 0;
                job.newPage();
            } else {
                job.gotoFirstLine();
            }
        }
        const double left = area.left() + column * L::kColumnWidth;
        // lineInColumn restarts at 0 in each column, so every column begins with a shaded row.
        setColumnTabs(job, left, lineInColumn % 2 == 0);
        job.setCursor(left, job.cursorY());
        job.printTab(line.left(5));
        job.printTab(line.mid(5, 12).trimmed());
        job.newLine();
        ++lineInColumn;
    }
    // The handler holds area by reference, so it is cleared before area goes out of scope.
    job.setNewPageHandler({});
    job.finish();
}

}  // namespace vm
