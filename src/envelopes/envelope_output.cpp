#include "envelopes/envelope_output.h"

#include <QFileInfo>

#include "envelopes/envelope_panel.h"
#include "envelopes/envelope_sizes.h"
#include "envelopes/envelope_store.h"
#include "print/pdf_file_run.h"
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
    EnvelopePdfResult result;
    int printed = 0;
    const PdfFileOutcome written =
        printToPdfFile(job, request.pdfPath, QStringLiteral("Envelopes"), [&] {
            result.envelopes =
                runEnvelopes(job, request.objects, table, EnvelopeRunSettings{}, {}, [&] {
                    ++printed;
                    if (request.progress) request.progress(printed);
                }).envelopes;
            return result.envelopes;
        });
    result.error = written.error;
    return result;
}

}  // namespace vm
