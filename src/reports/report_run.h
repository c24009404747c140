#pragma once
// One report run without windows: which report (a built-in one or a user's
// layout), the address table put in the report's order for the records
// chosen, and the pages printed into a job or straight into a PDF file.

#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include "design/print_status.h"
#include "design/record_scope.h"
#include "reports/builtin_report.h"
#include "reports/report_layout.h"
#include "reports/user_report_print.h"

namespace vm {

class PrintJob;
class ReportStore;
struct ReportDefinition;

// A user's report with its options, or a built-in one.
struct UserReportJob {
    const ReportLayout* layout = nullptr;
    ReportRunOptions options;
};
using ReportJob = std::variant<BuiltInReportOptions, UserReportJob>;

// The layout a user's report prints with. A missing layout file prints with
// a new report's settings and empty bands; the message says so. A file that
// cannot be read is refused: the message says why and `refused` is set.
struct LoadedReport {
    ReportLayout layout;
    std::optional<QString> message;
    bool refused = false;
};
LoadedReport loadReportForPrinting(const ReportStore& store, const ReportDefinition& report);

// Puts the table in the job's order (a built-in report's tag) and on the
// first record the request prints; `scope` gives it all back.
void selectReportRecords(PrintRecordScope& scope, xbase::Table& table, const ReportJob& job,
                         const RecordRequest& request, const PrintTableContext& context);

struct ReportRunTotals {
    int records = 0;
    bool stopped = false;
};
// Prints the job's report from the table's current record on.
ReportRunTotals runReport(PrintJob& job, xbase::Table& table, const ReportJob& report,
                          const std::function<bool()>& stop,
                          const std::function<void()>& afterRecord);

// The status window's texts for reports.
PrintStatusTexts reportStatusTexts();

// A report written straight to a PDF file a page at a time, so its length
// never shows in memory. The table prints from its current record on.
struct ReportPdfRequest {
    ReportJob report;
    QString pdfPath;
    std::function<void(int records)> progress;
};
struct ReportPdfResult {
    int records = 0;
    int pages = 0;
    QString error;  // set when no file was written; a file there stays as it was
};
ReportPdfResult printReportToPdf(const ReportPdfRequest& request, xbase::Table& table);

}  // namespace vm
