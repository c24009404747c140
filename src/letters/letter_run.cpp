#include "letters/letter_run.h"

#include <QTextDocument>
#include <memory>

#include "layout/record_source.h"
#include "letters/letter_layout.h"
#include "print/job_players.h"
#include "print/print_job.h"
#include "xbase/table.h"

namespace vm {

PaperSetup letterPaper(const LetterPage& page) {
    return PaperSetup::custom(page.paperWidth / 1440.0, page.paperHeight / 1440.0);
}

LetterRunTotals runLetters(PrintJob& job, const QTextDocument& letter, const LetterPage& page,
                           xbase::Table& table, const LetterRunOptions& options,
                           const std::function<bool()>& stop,
                           const std::function<void(int pages)>& afterRecord) {
    LetterRunTotals totals;
    const int copies = std::max(1, options.copies);
    const TableRecordSource record(table);
    while (!table.eof()) {
        const std::unique_ptr<QTextDocument> merged(letter.clone());
        mergeDocument(*merged, mergeValues(record, options.dates));
        const LetterLayout layout(*merged, page);
        for (int copy = 0; copy < copies; ++copy) {
            for (int p = 0; p < layout.pageCount(); ++p) {
                if (totals.pages > 0) job.newPage();
                layout.recordPage(p, job);
                ++totals.pages;
            }
        }
        ++totals.records;
        if (afterRecord) afterRecord(totals.pages);
        if (options.onlyCurrentRecord) break;
        if (stop && stop()) {
            totals.stopped = true;
            break;
        }
        table.next();
    }
    return totals;
}

LetterPdfResult printLettersToPdf(const LetterPdfRequest& request, xbase::Table& table) {
    PrintJob job(letterPaper(request.page));
    job.setTitle(QStringLiteral("Velmontra"));
    job.setMargins({});
    PdfPageWriter writer(request.pdfPath, job.paper(), QStringLiteral("Letters"));
    job.setPageSink([&writer](const RecordedPage& page) { writer.addPage(page); });
    LetterPdfResult result;
    const LetterRunTotals totals =
        runLetters(job, *request.letter, request.page, table, request.options, {}, [&](int) {
            ++result.records;
            if (request.progress) request.progress(result.records);
        });
    result.records = totals.records;
    job.finish();
    result.pages = writer.pages();
    if (!writer.finish()) {
        result.error =
            totals.records == 0
                ? QStringLiteral("There are no records to print.")
                : QStringLiteral("The PDF file %1 cannot be written.").arg(request.pdfPath);
    }
    return result;
}

}  // namespace vm
