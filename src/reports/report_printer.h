#pragma once
// The printer the report windows print on, and the paper it has.

#include "design/printer_device.h"
#include "print/print_types.h"

namespace vm {

class ReportPrinterDevice : public PrinterDevice {
public:
    ReportPrinterDevice() : PrinterDevice(QStringLiteral("report")) {}
    // The paper the printer has now, turned as it is.
    PaperSetup paper() const;
};

}  // namespace vm
