#pragma once
// An envelope layout read for printing, and envelope runs written straight
// to a PDF file, one envelope-sized page a record.

#include <QString>
#include <functional>
#include <optional>

#include "envelopes/envelope_print_run.h"
#include "layout/object_filer.h"

namespace vm {

// The objects of the layout file (no path: the file is not there); the
// message to show when they cannot be had.
std::optional<QString> loadEnvelopeLayout(const std::optional<QString>& path,
                                          TGLabelObjectFiler::Objects& objects);

struct EnvelopePdfRequest {
    std::vector<TGGraphicControl*> objects;
    int paperNumber = 20;
    QString pdfPath;
    std::function<void(int envelopes)> progress;
};

struct EnvelopePdfResult {
    int envelopes = 0;
    QString error;  // set when the file could not be written; it is then as it was
};

// Envelopes for the table's records from its current one on, each page the
// envelope lying wide with the layout at its corner.
EnvelopePdfResult printEnvelopesToPdf(const EnvelopePdfRequest& request, xbase::Table& table);

}  // namespace vm
