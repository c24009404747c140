/*
 * Prints form letters without windows. For each record, runLetters merges the record's values into
 * a fresh clone of the letter, lays out the clone on the letter's paper and records its pages onto
 * a PrintJob. printLettersToPdf runs the same loop inside a PDF file run. letterPaper turns the
 * page size from twips into inches for the job.
 */
#include "letters/letter_run.h"

#include <QTextDocument>
#include <memory>

#include "layout/record_source.h"
#include "letters/letter_layout.h"
#include "print/pdf_file_run.h"
#include "print/print_job.h"
#include "xbase/table.h"

namespace vm {

PaperSetup letterPaper(const LetterPage& page) {
    return PaperSetup::custom(inchesFromTwips(page.paperWidth), inchesFromTwips(page.paperHeight));
}

LetterRunTotals runLetters(PrintJob& job, const QTextDocument& letter, const LetterPage& page,
                           xbase::Table& table, const LetterRunOptions& options,
                           const std::function<bool()>& stop,
                           const std::function<void(int pages)>& afterRecord) {
    LetterRunTotals totals;
    // A copy count below one still prints once: 0 gives 1.
    const int copies = std::max(1, options.copies);
    const TableRecordSource record(table);
    while (!table.eof()) {
        // Each record gets its own clone, so merging never changes the letter it was cloned from.
        const std::unique_ptr<QTextDocument> merged(letter.clone());
        mergeDocument(*merged, mergeValues(record, options.dates));
        const LetterLayout layout(*merged, page);
        for (int copy = 0; copy < copies; ++copy) {
            for (int p = 0; p < layout.pageCount(); ++p) {
                // A new page is started only after the first page, so the job's opening page holds
                // page one. For example, 2 records × 2 copies × 3 pages make 12 pages and 11
                // newPage calls.
                if (totals.pages > 0) job.newPage();
                layout.recordPage(p, job);
                ++totals.pages;
            }
        }
        ++totals.records;
        if (afterRecord) afterRecord(totals.pages);
        // This breaks before the stop test, so a one-record run never reports `stopped`.
        if (options.onlyCurrentRecord) break;
        // The stop test comes after the record is printed and counted, so a stopped run includes
        // the record in progress.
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
    LetterPdfResult result;
    const PdfFileOutcome written =
        printToPdfFile(job, request.pdfPath, QStringLiteral("Letters"), [&] {
            result.records =
                runLetters(job, *request.letter, request.page, table, request.options, {},
                           [&](int) {
                               if (request.progress) request.progress(++result.records);
                           })
                    .records;
            return result.records;
        });
    result.pages = written.pages;
    result.error = written.error;
    return result;
}

}  // namespace vm
