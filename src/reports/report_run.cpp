/*
 * Runs a report with no windows. loadReportForPrinting turns a stored report into a layout, or
 * into a refusal with a message. selectReportRecords puts the table in order and on its first
 * record, and runReport sends the job to the built-in or the user printer while a small index
 * cache is held. printReportToPdf wraps one such run in a PDF file. runReport and printReportToPdf
 * print from wherever the table stands, so the table has to be positioned before they are called.
 */
#include "reports/report_run.h"

#include "print/pdf_file_run.h"
#include "print/print_job.h"
#include "reports/report_store.h"
#include "xbase/table.h"

namespace vm {

LoadedReport loadReportForPrinting(const ReportStore& store, const ReportDefinition& report) {
    LoadedReport loaded;
    // A missing layout file is not a refusal: only the message is set, and `loaded.layout` keeps
    // its default-constructed value, so the caller tells the user and still prints.
    if (!store.layoutExists(report)) {
        loaded.message = QStringLiteral(
                             "The layout file of the report \"%1\" is missing. The report "
                             "prints with the settings of a new report and empty bands.")
                             .arg(report.description);
        return loaded;
    }
    // The optional path is dereferenced as present because layoutExists has just returned true.
    const FilerOutcome read = loadReportLayout(*store.layoutPath(report), loaded.layout);
    // A failed read sets both the message and `refused`, and the caller must then not print.
    if (!read.ok) {
        loaded.message = read.message;
        loaded.refused = true;
    }
    return loaded;
}

void selectReportRecords(PrintRecordScope& scope, xbase::Table& table, const ReportJob& job,
                         const RecordRequest& request, const PrintTableContext& context) {
    // Only a built-in report changes the table's order; a user's report keeps the order the table
    // already has when the scope selects the request's first record.
    if (const auto* builtIn = std::get_if<BuiltInReportOptions>(&job)) {
        table.setOrder(builtInReportTag(builtIn->report));
    }
    scope.select(request, context);
}

namespace {

// A report reads its order once from start to end, so a few pages of the
// index at a time are enough: its memory then stays the same whatever the
// length of the table. The default comes back for seeks and edits after.
class ReportIndexCache {
public:
    explicit ReportIndexCache(xbase::Table& table) : table_(table) {
        table_.setIndexCacheBudget(kBudget);
    }
    ~ReportIndexCache() { table_.setIndexCacheBudget(xbase::Table::kDefaultIndexCacheBudget); }
    ReportIndexCache(const ReportIndexCache&) = delete;
    ReportIndexCache& operator=(const ReportIndexCache&) = delete;

private:
    // 2u << 20 is 2,097,152.
    static constexpr std::size_t kBudget = 2u << 20;
    xbase::Table& table_;
};

}  // namespace

ReportRunTotals runReport(PrintJob& job, xbase::Table& table, const ReportJob& report,
                          const std::function<bool()>& stop,
                          const std::function<void()>& afterRecord) {
    // Held for the whole run: the small budget is set here and the default comes back when this
    // goes out of scope, on a throw as on a return.
    const ReportIndexCache smallCache(table);
    if (const auto* builtIn = std::get_if<BuiltInReportOptions>(&report)) {
        const BuiltInReportResult result =
            printBuiltInReport(job, table, *builtIn, stop, afterRecord);
        return {result.records, result.stopped};
    }
    // std::get cannot fail here, because the variant has two alternatives and the built-in one has
    // already returned.
    const UserReportJob& user = std::get<UserReportJob>(report);
    const ReportRunResult result =
        printUserReport(job, *user.layout, table, user.options, stop, afterRecord);
    return {result.records, result.stopped};
}

PrintStatusTexts reportStatusTexts() {
    PrintStatusTexts texts;
    texts.cancelQuestion = QStringLiteral("Cancel Report Printing?");
    texts.canceled = QStringLiteral("\rReport Print Canceled!");
    texts.previewCanceled = QStringLiteral("\rReport Preview Canceled!");
    texts.stopped = QStringLiteral("\rPreview Stopped at page %p!");
    texts.completed = QStringLiteral("\rReport Print Completed!");
    return texts;
}

ReportPdfResult printReportToPdf(const ReportPdfRequest& request, xbase::Table& table) {
    PrintJob job;
    if (const auto* user = std::get_if<UserReportJob>(&request.report)) {
        // Only a user's layout sets the paper; for a built-in report this call leaves the job's
        // paper untouched.
        job.setPaper(reportPaper(user->layout->settings));
    }
    prepareReportJob(job);
    ReportPdfResult result;
    const PdfFileOutcome written =
        printToPdfFile(job, request.pdfPath, QStringLiteral("Report"), [&] {
            // result.records goes up once per record through afterRecord, so progress sees 1, 2,
            // 3…; when the run returns, its own total replaces the count.
            result.records = runReport(job, table, request.report, {}, [&] {
                                 if (request.progress) request.progress(++result.records);
                             }).records;
            return result.records;
        });
    // The page count and the error come from the PDF writer, not from the report run.
    result.pages = written.pages;
    result.error = written.error;
    return result;
}

}  // namespace vm
