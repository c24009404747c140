#pragma once
// A label run put on paper: the setup's paper, and a run written straight
// to a PDF file page by page.

#include <QString>
#include <functional>
#include <vector>

#include "labels/label_print_run.h"
#include "print/print_types.h"

namespace vm {

// The paper a setup prints on: its paper code, the sheet's size for the
// user-defined codes (and any code not known), landscape for LTRL, A4L and
// USERL, whose portrait sides are the sheet's depth and width.
PaperSetup labelPaper(const LabelSetup& setup);

struct LabelPdfRequest {
    std::vector<TGGraphicControl*> objects;
    LabelSetup setup;
    PositionMask mask;
    int copies = 1;
    QString pdfPath;
    std::function<void(int labels)> progress;
};

// Runs the label loop into the PDF file. The result's error is set when
// nothing could be printed or the file could not be written; the file is
// then left as it was before.
LabelRunResult printLabelsToPdf(const LabelPdfRequest& request, LabelRecordFeed& feed);

}  // namespace vm
