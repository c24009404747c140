#include "reports/report_printer.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "core/printer_check.h"
#include "design/surface_dialogs.h"
#include "print/job_players.h"
#include "reports/report_settings.h"

namespace vm {

ReportPrinterDevice::ReportPrinterDevice() : printer_(QPrinter::HighResolution) {
    const QString name = PrinterList().defaultPrinter();
    if (name.isEmpty() || name == QLatin1String(PrinterList::kBuiltInPrinter) ||
        QPrinterInfo::printerInfo(name).isNull()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer_.setPrinterName(name);
    }
}

bool ReportPrinterDevice::isBuiltIn() const {
    return printer_.outputFormat() == QPrinter::PdfFormat;
}

QString ReportPrinterDevice::printerName() const {
    return isBuiltIn() ? QString::fromLatin1(PrinterList::kBuiltInPrinter) : printer_.printerName();
}

bool ReportPrinterDevice::setup(QWidget* parent) {
    QPrintDialog dialog(&printer_, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    return SurfaceDialogs::runner()(dialog);
}

bool ReportPrinterDevice::choose(QWidget* parent) {
    QPrintDialog dialog(&printer_, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (!SurfaceDialogs::runner()(dialog)) return false;
    return chooseOutput(parent);
}

bool ReportPrinterDevice::chooseOutput(QWidget* parent) {
    return !isBuiltIn() || choosePdfFile(parent);
}

int ReportPrinterDevice::copies() const {
    return std::max(1, printer_.copyCount());
}

PaperSetup ReportPrinterDevice::paper() const {
    return paperOfPage(printer_.pageLayout().fullRect(QPageLayout::Inch).size());
}

bool ReportPrinterDevice::choosePdfFile(QWidget* parent) {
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

bool ReportPrinterDevice::send(const RecordedJob& job, QString* error) {
    const bool sent =
        isBuiltIn() ? writeJobPdf(job, printer_.outputFileName()) : printJob(job, printer_);
    if (!sent && error) {
        *error = isBuiltIn() ? QStringLiteral("The PDF file %1 cannot be written.")
                                   .arg(printer_.outputFileName())
                             : QStringLiteral("The report could not be sent to the printer %1.")
                                   .arg(printerName());
    }
    return sent;
}

}  // namespace vm
