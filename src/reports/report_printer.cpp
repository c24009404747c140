/*
 * Paper comes from the printer's full page rectangle in inches, orientation included.
 */
#include "reports/report_printer.h"

#include <QPageLayout>

#include "reports/report_settings.h"

namespace vm {

PaperSetup ReportPrinterDevice::paper() const {
    return paperOfPage(printer().pageLayout().fullRect(QPageLayout::Inch).size());
}

}  // namespace vm
