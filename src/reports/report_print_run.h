#pragma once
// Print or Preview of the Print Report window: the print dialog (printing
// only), the records chosen in the report's order, the status window that
// runs the job, then the printer or the preview. The address table is given
// back as it was whatever happens.

#include <QString>

#include "design/record_scope.h"
#include "reports/report_run.h"

class QWidget;

namespace vm {

class ReportPrinterDevice;

struct ReportWindowRun {
    PrintTableContext context;
    ReportPrinterDevice* printer = nullptr;
    QString settingsFile;  // where the preview keeps its place
    QWidget* parent = nullptr;
};

void runReportWindowJob(const ReportWindowRun& run, const ReportJob& report,
                        const RecordRequest& request, bool preview);

}  // namespace vm
