#include "print/pdf_file_run.h"

#include "print/job_players.h"
#include "print/print_job.h"

namespace vm {

PdfFileOutcome printToPdfFile(PrintJob& job, const QString& path, const QString& title,
                              const std::function<int()>& print) {
    PdfPageWriter writer(path, job.paper(), title);
    job.setPageSink([&writer](const RecordedPage& page) { writer.addPage(page); });
    const int records = print();
    job.finish();
    PdfFileOutcome outcome;
    outcome.pages = writer.pages();
    // Without a page the writer leaves whatever file was there.
    if (!writer.finish()) {
        outcome.error = records == 0
                            ? QStringLiteral("There are no records to print.")
                            : QStringLiteral("The PDF file %1 cannot be written.").arg(path);
    }
    return outcome;
}

}  // namespace vm
