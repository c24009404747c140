#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

#include "core/shortdate.h"
#include "exchange/import_match.h"
#include "exchange/import_source.h"
#include "exchange/text_encoding.h"

namespace xbase {
class Table;
}

namespace vm {

// Something the import tells about one source row.
struct ImportIssue {
    enum class Kind {
        Cut,            // the row was imported with a value cut to its field's width
        Refused,        // the row was not imported: a value its field cannot hold
        Skipped,        // the row could not be read as a record
        DateLeftEmpty,  // the row was imported with its DATE left empty: no date
    };
    Kind kind;
    qint64 position = 0;  // in the source's positionWord()
    QString text;
};

// Every row read is imported (cut or not), refused or skipped:
// rowsRead == imported + refused + skipped.
struct ImportCounts {
    qint64 rowsRead = 0;
    qint64 imported = 0;
    qint64 cutRows = 0;         // of the imported rows, those with a value cut
    qint64 cutValues = 0;       // values cut, over all rows
    qint64 datesLeftEmpty = 0;  // of the imported rows, those whose DATE was no date
    qint64 refused = 0;
    qint64 skipped = 0;
};

struct ImportResult {
    enum class Failure { None, Read, Write };

    ImportCounts counts;
    std::vector<ImportIssue> issues;  // in source order, the first kMaxIssues
    qint64 issuesLeftOut = 0;
    std::vector<QString> notes;  // the source's own (a vCard file's stray lines)
    bool cancelled = false;
    Failure failure = Failure::None;
    QString failureText;  // why reading or writing failed
    bool indexesRebuilt = false;

    // "Import complete. Imported N records." and its siblings.
    QString message;

    static constexpr std::size_t kMaxIssues = 1000;
};

struct ImportOptions {
    // Dates a source gives as text, read back into the DATE field's
    // eight digits.
    QString shortDatePattern = defaultShortDatePattern.toString();
    // A DATE value that is no date refuses its row, or, for sources whose
    // dates were never checked (this program's older files), leaves the
    // field empty; either way it is reported.
    enum class NoDate { RefuseRow, LeaveEmpty };
    NoDate noDate = NoDate::RefuseRow;
    // Whether a column may fill the deleted flag ISDEL, which only a file
    // of this program's own carries over.
    bool fillDeletedFlag = false;
};

struct ImportProgress {
    int percent = 0;
    qint64 rowsRead = 0;
};

// Appends the rows of a source to a table, one record per row, filling the
// matched fields only (an empty value leaves the field as a new record has
// it). Each record is checked whole before its first byte is written: a
// value wider than its field is cut and counted, a value with a character
// the table's code page cannot hold refuses the row, which is reported and
// never written in part. Records go through the engine's bulk write, which
// keeps the tags up and never puts a record in the file without its memo, so
// a kill at any moment leaves a file that opens with whole records. An index
// that was stale or missing before is rebuilt at the end.
class ImportRun {
public:
    ImportRun(xbase::Table& destination, ImportSource& source, MatchList matches,
              ImportOptions options = {});

    using ProgressFn = std::function<void(const ImportProgress&)>;
    // Refuses (ExchangeError) a match list that matches nothing or names a
    // field the destination lacks, before anything is written.
    ImportResult run(const ProgressFn& progress = {});
    // Ends the run after the row being imported; may come from the progress
    // callback or another thread.
    void requestCancel() { cancel_ = true; }

private:
    struct Target {
        int column;
        ImportField field;
    };
    enum class RowOutcome { Imported, Refused, Failed };

    std::vector<Target> targets() const;
    RowOutcome importRow(const SourceRow& row, const std::vector<Target>& targets,
                         CodePageEncoder& encoder, ImportResult& result);
    void note(ImportResult& result, ImportIssue::Kind kind, qint64 position, QString text);
    void rebuildIndexIfNeeded(bool wasOpen, ImportResult& result);
    QString messageFor(const ImportResult& result) const;

    xbase::Table& destination_;
    ImportSource& source_;
    MatchList matches_;
    ImportOptions options_;
    std::atomic<bool> cancel_ = false;
};

}  // namespace vm
