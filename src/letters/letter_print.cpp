/*
 * Runs a letter print through a status window and then sends the recorded pages to the printer
 * chosen. printLetters checks for records and a letter, asks for the printer, and builds a
 * PrintJob on the letter's paper with no margins and the printer's copy count. recordLetters then
 * selects the records inside a PrintRecordScope and runs TLetterPrint, whose job callback calls
 * runLetters. Only a Completed outcome sends the recording, and any exception is shown under the
 * "Print Letters" caption.
 */
#include "letters/letter_print.h"

#include "core/dialog_placement.h"
#include "core/messages.h"
#include "design/printer_device.h"
#include "design/surface_dialogs.h"
#include "print/print_job.h"
#include "xbase/table.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Letters");

PrintStatusTexts letterStatusTexts() {
    PrintStatusTexts texts;
    texts.cancelQuestion = QStringLiteral("Cancel print job?");
    texts.canceled = QStringLiteral("Letter Print Canceled!");
    texts.completed = QStringLiteral("Letter Print Completed!");
    return texts;
}

}  // namespace

TLetterPrint::TLetterPrint(PrintJob& job, const QTextDocument& letter, const LetterPage& page,
                           xbase::Table& table, const LetterRunOptions& options, QWidget* parent)
    : TPrintStatus(
          Mode::Print, job,
          [this, &letter, page, &table, options](PrintJob& j, TPrintStatus& status) {
              // The format is set before the run and cleared after it, so the page line shows
              // during the run and the ending stands alone.
              j.setStatusFormat(QStringLiteral("%0"));
              totals_ = runLetters(
                  j, letter, page, table, options, [&status] { return status.stopRequested(); },
                  [&j](int pages) {
                      j.setStatusLine(0, QStringLiteral("Printing page ") + QString::number(pages));
                  });
              // The ending stands alone in the label.
              j.setStatusFormat({});
          },
          parent) {
    setObjectName(QStringLiteral("TLetterPrint"));
    setWindowTitle(QStringLiteral("Print Status Screen"));
    setTexts(letterStatusTexts());
}

TPrintStatus::Outcome recordLetters(PrintJob& job, const LetterPrintRequest& request,
                                    const PrintTableContext& context, QWidget* parent) {
    xbase::Table& table = *context.table;
    PrintRecordScope scope(table);
    // The scope selects all, the filter or only this record, and it gives the table back when
    // recordLetters returns.
    scope.select(request.records, context);
    LetterRunOptions options;
    options.copies = request.copies;
    // With only this record, runLetters stops after one letter even when the table has more
    // records after it.
    options.onlyCurrentRecord = request.records.choice == RecordChoice::OnlyThis;
    options.dates = request.dates;
    TLetterPrint status(job, *request.letter, request.page, table, options, parent);
    centreDialog(&status, parent);
    SurfaceDialogs::runner()(status);
    return status.outcome();
}

// Without records, without a letter, or when the print dialog is cancelled, the function returns
// without a word.
void printLetters(PrinterDevice& printer, const LetterPrintRequest& request,
                  const PrintTableContext& context, QWidget* parent) {
    if (!context.hasRecords() || !request.letter) return;
    if (!printer.choose(parent)) return;
    try {
        PrintJob job(letterPaper(request.page));
        job.setTitle(QStringLiteral("Velmontra"));
        job.setMargins({});
        // The printer dialog's copy count goes on the job, while the request's copies are repeated
        // as pages inside the recording.
        job.setCopies(printer.copies());
        // Any outcome other than Completed, a cancel for example, leaves the recording unsent.
        if (recordLetters(job, request, context, parent) != TPrintStatus::Outcome::Completed) {
            return;
        }
        QString failure;
        if (!printer.send(job.recording(), &failure)) showError(failure, kCaption);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), kCaption);
    }
}

}  // namespace vm
