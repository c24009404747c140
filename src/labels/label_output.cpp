#include "labels/label_output.h"

#include "print/job_players.h"
#include "print/print_job.h"

namespace vm {

PaperSetup labelPaper(const LabelSetup& setup) {
    const QString code = setup.paperSize.trimmed().toUpper();
    const auto orientation =
        setup.landscape() ? PageOrientation::Landscape : PageOrientation::Portrait;
    if (code == QStringLiteral("LTR") || code == QStringLiteral("LTRL")) {
        return PaperSetup::standard(PaperKind::Letter, orientation);
    }
    if (code == QStringLiteral("A4") || code == QStringLiteral("A4L")) {
        return PaperSetup::standard(PaperKind::A4, orientation);
    }
    if (code == QStringLiteral("A5")) return PaperSetup::standard(PaperKind::A5, orientation);
    const double width = setup.landscape() ? setup.sheetHeight : setup.sheetWidth;
    const double height = setup.landscape() ? setup.sheetWidth : setup.sheetHeight;
    return PaperSetup::custom(width, height, orientation);
}

LabelRunResult printLabelsToPdf(const LabelPdfRequest& request, LabelRecordFeed& feed) {
    PrintJob job(labelPaper(request.setup));
    job.setTitle(QStringLiteral("Velmontra"));
    PdfPageWriter writer(request.pdfPath, job.paper(), QStringLiteral("Labels"));
    job.setPageSink([&writer](const RecordedPage& page) { writer.addPage(page); });
    LabelPrintRun run(request.objects, request.setup, request.mask, request.copies);
    run.setProgress(request.progress);
    LabelRunResult result = run.run(job, feed);
    // Without finish() the writer leaves whatever file was there.
    if (!result.error.isEmpty()) return result;
    job.finish();
    if (!writer.finish()) {
        result.error = QStringLiteral("The PDF file %1 cannot be written.").arg(request.pdfPath);
    }
    return result;
}

}  // namespace vm
