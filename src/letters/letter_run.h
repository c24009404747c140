#pragma once
// Form letters printed without windows: a merged copy of the letter for each
// record, in as many copies as asked, onto a print job or straight into a
// PDF file.

#include <QString>
#include <functional>

#include "letters/letter_merge.h"
#include "letters/rtf_document.h"

class QTextDocument;

namespace xbase {
class Table;
}

namespace vm {

class PrintJob;
struct PaperSetup;

struct LetterRunOptions {
    int copies = 1;                  // of each record's letter
    bool onlyCurrentRecord = false;  // one letter, for the table's record
    MergeDates dates;
};

struct LetterRunTotals {
    int records = 0;
    int pages = 0;  // printer pages, copies included
    bool stopped = false;
};

// The paper of the letter's page, in inches.
PaperSetup letterPaper(const LetterPage& page);

// Prints the letter for the table's records from the current one to the
// end of its order (or the current one alone). Every letter and every copy
// starts on a new page. `stop` is asked after each record; `afterRecord`
// runs after each one with the pages printed so far.
LetterRunTotals runLetters(PrintJob& job, const QTextDocument& letter, const LetterPage& page,
                           xbase::Table& table, const LetterRunOptions& options,
                           const std::function<bool()>& stop,
                           const std::function<void(int pages)>& afterRecord);

struct LetterPdfRequest {
    const QTextDocument* letter = nullptr;
    LetterPage page;
    LetterRunOptions options;
    QString pdfPath;
    std::function<void(int records)> progress;
};
struct LetterPdfResult {
    int records = 0;
    int pages = 0;
    QString error;  // set when no file was written; a file there stays as it was
};
LetterPdfResult printLettersToPdf(const LetterPdfRequest& request, xbase::Table& table);

}  // namespace vm
