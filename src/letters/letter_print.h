#pragma once
// Print in the Print Letters window: the records chosen, the letter merged
// for each in as many copies as asked, run through the status window
// "Print Status Screen", and the address table given back as it was.

#include <QString>

#include "design/print_status.h"
#include "design/record_scope.h"
#include "letters/letter_run.h"

class QTextDocument;

namespace xbase {
class Table;
}

namespace vm {

class PrinterDevice;

// The status window of a letter run: "Printing page " and the pages printed
// so far after each record, Cancel (once confirmed) ending the run, then
// "Letter Print Completed!" or "Letter Print Canceled!" and Ok.
class TLetterPrint : public TPrintStatus {
    Q_OBJECT
public:
    TLetterPrint(PrintJob& job, const QTextDocument& letter, const LetterPage& page,
                 xbase::Table& table, const LetterRunOptions& options, QWidget* parent = nullptr);

    const LetterRunTotals& totals() const { return totals_; }

private:
    LetterRunTotals totals_;
};

struct LetterPrintRequest {
    const QTextDocument* letter = nullptr;
    LetterPage page;
    RecordRequest records;
    int copies = 1;
    MergeDates dates;
};

// Records `request`'s letters onto `job`, for the records chosen in the
// table's order, through the status window (run by SurfaceDialogs::runner()).
// The table's query, order and record are back as they were afterwards.
TPrintStatus::Outcome recordLetters(PrintJob& job, const LetterPrintRequest& request,
                                    const PrintTableContext& context, QWidget* parent);

// The whole of Print: the print dialog (cancelled: nothing happens), the
// run, and the pages sent to the printer chosen. A failure is told.
void printLetters(PrinterDevice& printer, const LetterPrintRequest& request,
                  const PrintTableContext& context, QWidget* parent);

}  // namespace vm
