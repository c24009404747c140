#include "envelopes/envelope_output.h"

#include <QFileInfo>

#include "envelopes/envelope_panel.h"
#include "envelopes/envelope_sizes.h"
#include "envelopes/envelope_store.h"
#include "print/job_players.h"
#include "print/print_job.h"

namespace vm {

std::optional<QString> loadEnvelopeLayout(const std::optional<QString>& path,
                                          TGLabelObjectFiler::Objects& objects) {
    if (!path || !QFileInfo(*path).isFile()) return EnvelopeStore::missingLayoutMessage();
    const FilerOutcome loaded =
        TGLabelObjectFiler(envelopeObjectRegistry()).loadFromFile(*path, {}, objects);
    if (!loaded.ok) return loaded.message;
    return std::nullopt;
}

EnvelopePdfResult printEnvelopesToPdf(const EnvelopePdfRequest& request, xbase::Table& table) {
    PrintJob job(envelopePaper(envelopeInches(request.paperNumber), true));
    prepareEnvelopeJob(job);
    PdfPageWriter writer(request.pdfPath, job.paper(), QStringLiteral("Envelopes"));
    job.setPageSink([&writer](const RecordedPage& page) { writer.addPage(page); });
    EnvelopePdfResult result;
    int printed = 0;
    const EnvelopeRunResult run =
        runEnvelopes(job, request.objects, table, EnvelopeRunSettings{}, {}, [&] {
            ++printed;
            if (request.progress) request.progress(printed);
        });
    result.envelopes = run.envelopes;
    job.finish();
    // Without a page the writer leaves whatever file was there.
    if (!writer.finish()) {
        result.error =
            run.envelopes == 0
                ? QStringLiteral("There are no records to print.")
                : QStringLiteral("The PDF file %1 cannot be written.").arg(request.pdfPath);
    }
    return result;
}

}  // namespace vm
