#pragma once
// Prints one of the four fixed list reports of the address file: a page
// header with the title, page number, date and column headings on every
// page, then one line (reports 1 to 3) or three lines (report 4) per record,
// each optionally followed by the record's codes and memo.
//
//   vm::PrintJob job;
//   vm::prepareReportJob(job);
//   table.setOrder(vm::builtInReportTag(options.report));
//   table.first();  // or the record to start from
//   vm::printBuiltInReport(job, table, options, stopRequested, showProgress);

#include <QDate>
#include <QString>
#include <functional>

#include "reports/builtin_report_values.h"

namespace xbase {
class Table;
}

namespace vm {

class PrintJob;

struct BuiltInReportOptions {
    int report = 1;  // 1..4
    QString title = QStringLiteral("Report 1");
    bool printMemo = false;
    bool printCodes = false;
    // The date in the page header, in the program's short-date format.
    QDate today = QDate::currentDate();
};

struct BuiltInReportResult {
    int records = 0;  // records printed
    bool stopped = false;
};

// The job title and the status text the report's status window shows.
void prepareReportJob(PrintJob& job);

// Prints from the table's current record to its end in the table's order and
// query; the caller chooses them and positions the table. The left margin
// becomes 1 inch, the others stay. `afterRecord` runs after each record is
// printed; the run ends early when `stop` says so or the job is aborted.
BuiltInReportResult printBuiltInReport(PrintJob& job, xbase::Table& table,
                                       const BuiltInReportOptions& options,
                                       const std::function<bool()>& stop,
                                       const std::function<void()>& afterRecord);

}  // namespace vm
