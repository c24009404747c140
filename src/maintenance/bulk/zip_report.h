#pragma once
// The Zip Code Count Report: the count's lines in four columns a page.

#include <QStringList>
#include <functional>

namespace vm {

class PrintJob;

// Geometry of the report, in inches.
struct ZipReportLayout {
    static constexpr double kColumnWidth = 1.875;
    static constexpr int kColumns = 4;
    static constexpr double kKeyWidth = 0.6;
    static constexpr int kShadePercent = 5;
};

// Prints the lines into the job: each page a header (title, page number, a
// frame with the column rules), the lines top to bottom, then left to right,
// the first, third, fifth... line of each column shaded. Sets the job's
// title, margins and font. Stops early when `stop` says so; no lines give
// one page with its header only.
void printZipReport(PrintJob& job, const QStringList& lines,
                    const std::function<bool()>& stop = {});

}  // namespace vm
