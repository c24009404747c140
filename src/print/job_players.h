#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include "print/recorded_page.h"

class QPrinter;

namespace vm {

// Paints one recorded page with a painter whose origin is the paper's
// top-left corner and whose unit is one device pixel, dpiX by dpiY per inch.
void paintRecordedPage(QPainter& painter, const RecordedPage& page, double dpiX, double dpiY);

// Sends the job to a printer: paper, orientation, copies and title from the
// job. Returns false for an aborted job or when the printer fails.
bool printJob(const RecordedJob& job, QPrinter& printer);

// Writes the job as a PDF file with the job's exact paper size, every copy
// after the other. Returns false for an aborted job or when writing fails.
bool writeJobPdf(const RecordedJob& job, const QString& path);

// The page (1-based) as a white image at pixelsPerInch; a null image for a
// page the job does not have. For the preview window.
QImage renderJobPage(const RecordedJob& job, int pageNumber, double pixelsPerInch);

}  // namespace vm
