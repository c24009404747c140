#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <memory>

#include "print/recorded_page.h"

class QPrinter;

namespace vm {

// Paints one recorded page with a painter whose origin is the paper's
// top-left corner and whose unit is one device pixel, dpiX by dpiY per inch.
void paintRecordedPage(QPainter& painter, const RecordedPage& page, double dpiX, double dpiY);

// Asks the printer for the paper and orientation; returns the page it then
// has, in inches after orientation (a printer may not take every size).
QSizeF setPrinterPaper(QPrinter& printer, const PaperSetup& paper);

// Sends the job to a printer: paper, orientation, copies and title from the
// job. Returns false for an aborted job or when the printer fails.
bool printJob(const RecordedJob& job, QPrinter& printer);

// Writes the job as a PDF file with the job's exact paper size, every copy
// after the other. Returns false for an aborted job or when writing fails.
bool writeJobPdf(const RecordedJob& job, const QString& path);

// Writes pages to a PDF file one at a time as a job hands them out
// (PrintJob::setPageSink), so a job of thousands of pages never lies in
// memory whole. Pages are painted on a thread of the writer's own while
// the job makes the next ones. The file is replaced only by finish(), and
// only when every page was written; otherwise (or when finish() is never
// reached) the file that was there stays.
class PdfPageWriter {
public:
    PdfPageWriter(const QString& path, const PaperSetup& paper, const QString& title);
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;

    void addPage(const RecordedPage& page);
    int pages() const { return pages_; }
    // False when the file could not be written or holds no page.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int pages_ = 0;
    bool failed_ = false;
};

// The page (1-based) as a white image at pixelsPerInch; a null image for a
// page the job does not have. For the preview window.
QImage renderJobPage(const RecordedJob& job, int pageNumber, double pixelsPerInch);

}  // namespace vm
