#pragma once
// The envelope loop: one envelope a page, one page a record, the layout
// placed where the feed puts the envelope on the page.

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <vector>

#include "design/print_status.h"
#include "print/print_types.h"

namespace xbase {
class Table;
}

namespace vm {

class PrintJob;
class TGGraphicControl;

struct EnvelopeRunSettings {
    QPointF offset;            // the envelope's top-left corner on the page, inches
    bool onlyCurrent = false;  // one envelope, for the current record
    bool preview = false;      // previews outline the printable area
    QMarginsF unprintable;     // the printer's edges it cannot print, inches
};

struct EnvelopeRunResult {
    int envelopes = 0;
    bool stopped = false;
};

// The paper of an envelope run: the printer's page as it stands, or the
// envelope itself lying wide when there is no printer (a PDF file).
PaperSetup envelopePaper(QSizeF pageInches, bool landscape);

// Prints the layout's objects for each record of the table from its current
// one on, in its order and query (or the current record alone). `stop` is
// asked and `yield` called after every envelope. The objects' counters
// start over and advance an envelope at a time.
EnvelopeRunResult runEnvelopes(PrintJob& job, const std::vector<TGGraphicControl*>& objects,
                               xbase::Table& table, const EnvelopeRunSettings& settings,
                               const std::function<bool()>& stop,
                               const std::function<void()>& yield);

// The status window's texts for envelopes, and the job's title and status.
PrintStatusTexts envelopeStatusTexts();
void prepareEnvelopeJob(PrintJob& job);

}  // namespace vm
