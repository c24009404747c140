#pragma once
// The printer a print window prints on: the system's default printer, or
// the built-in printer that writes a PDF file. Printer Setup and the print
// dialog before a run both work on it; what they chose holds until the
// window closes.

#include <QPrinter>
#include <QString>

#include "print/recorded_page.h"

class QWidget;

namespace vm {

class PrinterDevice {
public:
    // `documentName` names what is printed in the message of a failed send
    // ("The report could not be sent ...").
    explicit PrinterDevice(QString documentName);
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    QPrinter& printer() { return printer_; }
    const QPrinter& printer() const { return printer_; }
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

    // Sends the job with the copies chosen; false when the printer fails
    // (the message for the user is then in `error`).
    bool send(const RecordedJob& job, QString* error);

private:
    bool choosePdfFile(QWidget* parent);

    QString documentName_;
    QPrinter printer_;
};

}  // namespace vm
