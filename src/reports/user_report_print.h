#pragma once
// The print loop of a user's report: the header and footer bands on every
// page, the detail band once a record, the record's memo in the memo band,
// each band in its outline and shade.

#include <functional>

namespace xbase {
class Table;
}

namespace vm {

class PrintJob;
struct BandStyle;
struct ReportLayout;

struct ReportRunOptions {
    bool oneRecordPerPage = false;
    // The device's resolution: a band outline of width w is drawn w device
    // pixels wide and, from width 2 on, w device pixels inside the band.
    double deviceDpiX = 1200;
    double deviceDpiY = 1200;
};

struct ReportRunResult {
    int records = 0;
    bool stopped = false;  // records were left when the run ended
};

// Prints the layout for the table's records from its current one on, in
// its order and query. The job takes the layout's paper and margins.
// `stop` is asked and `afterRecord` called after every record.
ReportRunResult printUserReport(PrintJob& job, const ReportLayout& layout, xbase::Table& table,
                                const ReportRunOptions& options, const std::function<bool()>& stop,
                                const std::function<void()>& afterRecord);

}  // namespace vm
