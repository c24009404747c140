#pragma once
// A print run that goes straight into a PDF file a page at a time, as the
// command line and the benchmarks print: the length of the run never shows
// in memory, and the file is replaced only when every page is in it.

#include <QString>
#include <functional>

namespace vm {

class PrintJob;

struct PdfFileOutcome {
    int pages = 0;
    QString error;  // set when no file was written; a file there stays as it was
};

// Hands the job's pages to a PDF file at `path` while `print` draws them;
// `print` returns how many records it printed. A run that printed none
// is refused with "There are no records to print."
PdfFileOutcome printToPdfFile(PrintJob& job, const QString& path, const QString& title,
                              const std::function<int()>& print);

}  // namespace vm
