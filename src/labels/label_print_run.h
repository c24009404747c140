#pragma once
// The label loop: every record of a feed printed at the selected positions
// of successive sheets, as many copies of each as asked for.

#include <QString>
#include <functional>
#include <vector>

#include "labels/label_sheet.h"
#include "layout/printing_host.h"

namespace vm {

class PrintJob;
class RecordSource;
class TGGraphicControl;

// The records of a run, in the order they print.
class LabelRecordFeed {
public:
    virtual ~LabelRecordFeed() = default;
    virtual bool atEnd() const = 0;
    virtual void advance() = 0;
    // The current record (valid while not at the end and no heading).
    virtual const RecordSource& record() const = 0;
    // A separator label's text (a presort group's heading): printed on a
    // position of its own instead of a record.
    virtual QString heading() const { return {}; }
};

struct LabelRunResult {
    int labels = 0;    // labels printed, copies included
    int records = 0;   // records used
    int headings = 0;  // separator labels
    bool stopped = false;
    QString error;  // set when nothing could be printed
};

class LabelPrintRun {
public:
    LabelPrintRun(std::vector<TGGraphicControl*> objects, const LabelSetup& setup,
                  PositionMask mask, int copies);

    // Checked after every label; true ends the run there.
    void setStopCheck(std::function<bool()> stopped) { stopped_ = std::move(stopped); }
    // Told the number of labels printed so far, after every label.
    void setProgress(std::function<void(int labels)> progress) { progress_ = std::move(progress); }

    LabelRunResult run(PrintJob& job, LabelRecordFeed& feed);

    static QString noPositionMessage();

private:
    PrintingHost host_;
    LabelSheet sheet_;
    PositionMask mask_;
    int copies_;
    std::function<bool()> stopped_;
    std::function<void(int)> progress_;
};

}  // namespace vm
