/*
 * runReportWindowJob runs one print or preview of a report from its window. It returns early when
 * there are no records or the print dialog is cancelled; otherwise a PrintRecordScope holds the
 * table while the records are selected, a PrintJob on the printer's paper is recorded by runReport
 * inside a TPrintStatus window, and the recording goes either to the printer or to a preview.
 */
#include "reports/report_print_run.h"

#include <QPageLayout>

#include "core/dialog_placement.h"
#include "core/messages.h"
#include "design/preview_form.h"
#include "design/print_status.h"
#include "design/surface_dialogs.h"
#include "print/print_job.h"
#include "reports/report_printer.h"
#include "xbase/table.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Report");

}  // namespace

void runReportWindowJob(const ReportWindowRun& run, const ReportJob& report,
                        const RecordRequest& request, bool preview) {
    if (!run.context.hasRecords()) return;
    ReportPrinterDevice& printer = *run.printer;
    // The print dialog is shown only for printing; a preview needs no printer choice.
    if (!preview && !printer.choose(run.parent)) return;
    xbase::Table& table = *run.context.table;
    try {
        PrintRecordScope scope(table);
        selectReportRecords(scope, table, report, request, run.context);
        // A built-in report prints on the printer's paper as it is set.
        PrintJob job(printer.paper());
        prepareReportJob(job);
        // Copies are taken from the printer only for printing; a preview keeps the job's own
        // count.
        if (!preview) job.setCopies(printer.copies());
        QString failure;
        TPrintStatus status(
            preview ? TPrintStatus::Mode::Preview : TPrintStatus::Mode::Print, job,
            [&](PrintJob& j, TPrintStatus& s) {
                runReport(j, table, report, [&s] { return s.stopRequested(); }, {});
                // An aborted job sends nothing; a send failure is kept in failure and shown once
                // the status window has closed.
                if (!preview && !j.aborted()) printer.send(j.recording(), &failure);
            },
            run.parent);
        status.setObjectName(std::holds_alternative<BuiltInReportOptions>(report)
                                 ? QStringLiteral("TBuiltInReportPrint")
                                 : QStringLiteral("TUserDefinedReportPrint"));
        status.setTexts(reportStatusTexts());
        centreDialog(&status, run.parent);
        SurfaceDialogs::runner()(status);
        if (!failure.isEmpty()) showError(failure, kCaption);
        const auto outcome = status.outcome();
        // A stopped preview is still shown with what had been recorded; any other outcome shows no
        // preview.
        if (preview && (outcome == TPrintStatus::Outcome::Completed ||
                        outcome == TPrintStatus::Outcome::Stopped)) {
            showPreview(job.recording(), QStringLiteral("Preview Report"), 2, run.settingsFile,
                        run.parent);
        }
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), kCaption);
    }
}

}  // namespace vm
