#pragma once
// The pieces of a label run from the Print Labels window that need no
// window: the layout, the address records as a feed, the printer's paper
// and the question when it cannot be confirmed, and the loop itself.

#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

#include "design/address_record_source.h"
#include "design/print_status.h"
#include "labels/label_print_run.h"
#include "labels/presort.h"
#include "layout/object_filer.h"

class QPrinter;

namespace xbase {
class Table;
}

namespace vm {

// The address table's records from its current one on, in its order and
// query.
class TableLabelFeed : public LabelRecordFeed {
public:
    explicit TableLabelFeed(xbase::Table& table);
    bool atEnd() const override;
    void advance() override;
    const RecordSource& record() const override { return source_; }

private:
    xbase::Table& table_;
    AddressRecordSource source_;
};

// The objects of the setup's layout file (no path: the file is not there);
// the message to show when they cannot be had.
std::optional<QString> loadLabelLayout(const std::optional<QString>& path,
                                       TGLabelObjectFiler::Objects& objects);

// Whether a printer page (inches, after orientation) is the setup's sheet
// to within 0.05 inch.
bool paperMatchesSheet(const LabelSetup& setup, QSizeF page);
// Asked when it is not (or cannot be known): Yes prints all the same.
QString paperQuestion(const LabelSetup& setup);
// Puts the setup's paper on the printer. False when the printer's answer
// cannot be trusted, so the paper must be confirmed by the user.
bool setLabelPaper(QPrinter& printer, const LabelSetup& setup);

// The status window's texts for labels.
PrintStatusTexts labelStatusTexts();
// Title and status line of the job a run prints into.
void prepareLabelJob(PrintJob& job, bool preview);

struct LabelRunInput {
    std::vector<TGGraphicControl*> objects;
    LabelSetup setup;
    PositionMask mask;
    int copies = 1;
    const PresortPlan* presort = nullptr;  // the records in presort order
};

// The label loop over the table from its current record (in presort
// order when the input has a plan); `stop` is asked
// and `yield` called after every label, so the user can stop the run.
LabelRunResult runTableLabels(PrintJob& job, const LabelRunInput& input, xbase::Table& table,
                              const std::function<bool()>& stop,
                              const std::function<void()>& yield);

}  // namespace vm
