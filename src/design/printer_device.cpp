#include "design/printer_device.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "core/printer_check.h"
#include "design/surface_dialogs.h"
#include "print/job_players.h"

namespace vm {

PrinterDevice::PrinterDevice(QString documentName)
    : documentName_(std::move(documentName)), printer_(QPrinter::HighResolution) {
    const QString name = PrinterList().defaultPrinter();
    if (name.isEmpty() || name == QLatin1String(PrinterList::kBuiltInPrinter) ||
        QPrinterInfo::printerInfo(name).isNull()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer_.setPrinterName(name);
    }
}

bool PrinterDevice::isBuiltIn() const {
    return printer_.outputFormat() == QPrinter::PdfFormat;
}

QString PrinterDevice::printerName() const {
    return isBuiltIn() ? QString::fromLatin1(PrinterList::kBuiltInPrinter) : printer_.printerName();
}

bool PrinterDevice::setup(QWidget* parent) {
    QPrintDialog dialog(&printer_, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    return SurfaceDialogs::runner()(dialog);
}

bool PrinterDevice::choose(QWidget* parent) {
    QPrintDialog dialog(&printer_, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (!SurfaceDialogs::runner()(dialog)) return false;
    return chooseOutput(parent);
}

bool PrinterDevice::chooseOutput(QWidget* parent) {
    return !isBuiltIn() || choosePdfFile(parent);
}

int PrinterDevice::copies() const {
    return std::max(1, printer_.copyCount());
}

bool PrinterDevice::choosePdfFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Print to PDF File"), printer_.outputFileName(),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!SurfaceDialogs::runner()(dialog) || dialog.selectedFiles().isEmpty()) return false;
    printer_.setOutputFileName(dialog.selectedFiles().constFirst());
    return true;
}

bool PrinterDevice::send(const RecordedJob& job, QString* error) {
    const bool sent =
        isBuiltIn() ? writeJobPdf(job, printer_.outputFileName()) : printJob(job, printer_);
    if (!sent && error) {
        *error = isBuiltIn() ? QStringLiteral("The PDF file %1 cannot be written.")
                                   .arg(printer_.outputFileName())
                             : QStringLiteral("The %1 could not be sent to the printer %2.")
                                   .arg(documentName_, printerName());
    }
    return sent;
}

}  // namespace vm
