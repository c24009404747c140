#pragma once
// The printer the report windows print on: the system's default printer, or
// the built-in printer that writes a PDF file. Printer Setup and the print
// dialog before a run both work on it; what they chose holds until the
// window closes.

#include <QPrinter>
#include <QString>

#include "print/print_types.h"
#include "print/recorded_page.h"

class QWidget;

namespace vm {

class ReportPrinterDevice {
public:
    ReportPrinterDevice();
    ReportPrinterDevice(const ReportPrinterDevice&) = delete;
    ReportPrinterDevice& operator=(const ReportPrinterDevice&) = delete;

    QPrinter& printer() { return printer_; }
    bool isBuiltIn() const;
    QString printerName() const;

    // Printer Setup: the printer dialog; true for Ok.
    bool setup(QWidget* parent);
    // Before a print run: printer, copies and pages; on the built-in
    // printer then the PDF file's name. False when either is cancelled.
    bool choose(QWidget* parent);
    // Before a run that has no print dialog: on the built-in printer the
    // PDF file's name; false when that is cancelled.
    bool chooseOutput(QWidget* parent);
    int copies() const;
    // The paper the printer has now, turned as it is.
    PaperSetup paper() const;

    // Sends the job with the copies chosen; false when the printer fails
    // (the message for the user is then in `error`).
    bool send(const RecordedJob& job, QString* error);

private:
    bool choosePdfFile(QWidget* parent);

    QPrinter printer_;
};

}  // namespace vm
