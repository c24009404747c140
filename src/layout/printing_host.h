#pragma once

#include <vector>

#include "layout/layout_host.h"

namespace vm {

class PrintJob;

// Takes a layout's objects for a print run: while it lives they print,
// show data values and read the record it is given; their own hosts are
// given back afterwards.
class PrintingHost : private LayoutHost {
public:
    explicit PrintingHost(std::vector<TGGraphicControl*> objects);
    ~PrintingHost() override;
    PrintingHost(const PrintingHost&) = delete;
    PrintingHost& operator=(const PrintingHost&) = delete;

    const std::vector<TGGraphicControl*>& objects() const { return objects_; }
    // The record the objects read; null for none.
    void setRecord(const RecordSource* record) { current_ = record; }
    // The objects take the record's values and print at the origin (inches).
    void printRecord(PrintJob& job, double x, double y);
    // Counters start over / advance to the next piece.
    void resetCounters();
    void nextRecord();

private:
    bool printing() const override { return true; }
    bool displayDataValues() const override { return true; }
    const RecordSource* records() const override { return current_; }

    std::vector<TGGraphicControl*> objects_;
    std::vector<LayoutHost*> hosts_;
    const RecordSource* current_ = nullptr;
};

}  // namespace vm
