#include "print/job_players.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>

#include "metafile/metafile.h"
#include "print/text_metrics.h"

namespace vm {

namespace {

struct DeviceScale {
    double dpiX;
    double dpiY;
    QPointF point(const QPointF& inches) const {
        return QPointF(inches.x() * dpiX, inches.y() * dpiY);
    }
    QRectF rect(const QRectF& inches) const {
        return QRectF(point(inches.topLeft()), point(inches.bottomRight()));
    }
};

QPen devicePen(const PrintPen& pen, double dpi) {
    double width = 0.0;
    switch (pen.unit) {
        case PenUnit::Inches:
            width = pen.width * dpi;
            break;
        case PenUnit::Points:
            width = pen.width * dpi / 72.0;
            break;
        case PenUnit::DevicePixels:
            width = pen.width;
            break;
    }
    QPen result(pen.color, std::max(0.0, width), pen.style, Qt::FlatCap, Qt::MiterJoin);
    return result;
}

void paintLine(QPainter& painter, const LineOp& op, const DeviceScale& scale) {
    painter.setPen(devicePen(op.pen, scale.dpiX));
    painter.drawLine(scale.point(op.from), scale.point(op.to));
}

void paintShape(QPainter& painter, const ShapeOp& op, const DeviceScale& scale) {
    painter.setPen(op.outlined ? devicePen(op.pen, scale.dpiX) : QPen(Qt::NoPen));
    painter.setBrush(QBrush(op.brush.color, op.brush.style));
    const QRectF rect = scale.rect(op.rect);
    switch (op.kind) {
        case ShapeKind::Rectangle:
            painter.drawRect(rect);
            break;
        case ShapeKind::RoundRectangle:
            // The corner is given as the ellipse that rounds it; Qt wants radii.
            painter.drawRoundedRect(rect, op.corner.width() * scale.dpiX / 2.0,
                                    op.corner.height() * scale.dpiY / 2.0, Qt::AbsoluteSize);
            break;
        case ShapeKind::Ellipse:
            painter.drawEllipse(rect);
            break;
    }
    painter.setBrush(Qt::NoBrush);
}

void paintImage(QPainter& painter, const ImageOp& op, const DeviceScale& scale) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(scale.rect(op.rect), op.image);
}

void paintMetafile(QPainter& painter, const MetafileOp& op, const DeviceScale& scale) {
    metafile::play(painter, op.data, scale.rect(op.rect));
}

// The text's baseline start in inches: the anchor moved along the text's
// direction for the alignment and across it for a top anchor.
QPointF baselineStart(const TextOp& op) {
    const double angle = op.font.rotation * M_PI / 180.0;
    const QPointF along(std::cos(angle), -std::sin(angle));
    const QPointF down(std::sin(angle), std::cos(angle));
    double shiftAlong = 0.0;
    if (op.align != HAlign::Left) {
        const double width = text_metrics::width(op.font, op.text);
        shiftAlong = op.align == HAlign::Centre ? -width / 2.0 : -width;
    }
    const double shiftDown = op.vAnchor == VAnchor::Top ? text_metrics::ascent(op.font) : 0.0;
    return op.at + along * shiftAlong + down * shiftDown;
}

void paintText(QPainter& painter, const TextOp& op, const DeviceScale& scale) {
    if (op.text.isEmpty()) return;
    painter.save();
    if (op.clip) painter.setClipRect(scale.rect(*op.clip));
    QFont font = op.font.toQFont();
    // Painters size point fonts by the device's own resolution; scale so the
    // text has its true size at the resolution the page is drawn at.
    const int deviceDpi = painter.device()->logicalDpiY();
    if (deviceDpi > 0) font.setPointSizeF(op.font.pointSize * scale.dpiY / deviceDpi);
    painter.setFont(font);
    painter.setPen(op.font.color);
    painter.translate(scale.point(baselineStart(op)));
    painter.rotate(-op.font.rotation);
    painter.drawText(QPointF(0, 0), op.text);
    painter.restore();
}

QPageSize pageSizeOf(const PaperSetup& paper) {
    switch (paper.kind) {
        case PaperKind::Letter:
            return QPageSize(QPageSize::Letter);
        case PaperKind::Legal:
            return QPageSize(QPageSize::Legal);
        case PaperKind::A4:
            return QPageSize(QPageSize::A4);
        case PaperKind::A5:
            return QPageSize(QPageSize::A5);
        case PaperKind::Envelope10:
            return QPageSize(QPageSize::Envelope10);
        case PaperKind::Custom:
            break;
    }
    return QPageSize(paper.portraitInches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

// A job on paper with no area cannot be put on any device.
bool playable(const RecordedJob& job) {
    return !job.aborted && !job.pages.empty() && job.pageWidth() > 0 && job.pageHeight() > 0;
}

QPageLayout::Orientation layoutOrientation(const PaperSetup& paper) {
    return paper.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait;
}

}  // namespace

void paintRecordedPage(QPainter& painter, const RecordedPage& page, double dpiX, double dpiY) {
    const DeviceScale scale{dpiX, dpiY};
    for (const DrawOp& op : page.ops) {
        if (const auto* text = std::get_if<TextOp>(&op)) {
            paintText(painter, *text, scale);
        } else if (const auto* line = std::get_if<LineOp>(&op)) {
            paintLine(painter, *line, scale);
        } else if (const auto* shape = std::get_if<ShapeOp>(&op)) {
            paintShape(painter, *shape, scale);
        } else if (const auto* image = std::get_if<ImageOp>(&op)) {
            paintImage(painter, *image, scale);
        } else if (const auto* picture = std::get_if<MetafileOp>(&op)) {
            paintMetafile(painter, *picture, scale);
        }
    }
}

QSizeF setPrinterPaper(QPrinter& printer, const PaperSetup& paper) {
    printer.setPageSize(pageSizeOf(paper));
    printer.setPageOrientation(layoutOrientation(paper));
    return printer.pageLayout().fullRect(QPageLayout::Inch).size();
}

bool printJob(const RecordedJob& job, QPrinter& printer) {
    if (!playable(job)) return false;
    printer.setDocName(job.title);
    printer.setCopyCount(job.copies);
    printer.setFullPage(true);  // origin at the paper's corner, as recorded
    setPrinterPaper(printer, job.paper);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    for (size_t i = 0; i < job.pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) return false;
        paintRecordedPage(painter, job.pages[i], dpiX, dpiY);
    }
    return painter.end();
}

bool writeJobPdf(const RecordedJob& job, const QString& path) {
    if (!playable(job)) return false;
    // The default resolution is 1200 already; pinned, because positions are
    // scaled by it.
    constexpr int kPdfDpi = 1200;
    {
        QPdfWriter writer(path);
        writer.setTitle(job.title);
        writer.setCreator(QStringLiteral("Velmontra"));
        writer.setResolution(kPdfDpi);
        const QPageSize exactSize(job.paper.portraitInches, QPageSize::Inch, QString(),
                                  QPageSize::ExactMatch);
        writer.setPageLayout(
            QPageLayout(exactSize, layoutOrientation(job.paper), QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        painter.setRenderHint(QPainter::Antialiasing, true);
        bool first = true;
        for (int copy = 0; copy < job.copies; ++copy) {
            for (const RecordedPage& page : job.pages) {
                if (!first && !writer.newPage()) return false;
                first = false;
                paintRecordedPage(painter, page, kPdfDpi, kPdfDpi);
            }
        }
        if (!painter.end()) return false;
    }
    return QFileInfo(path).size() > 0;
}

// Written to a temporary beside the file and renamed over it only when
// whole, so a failed or killed run leaves the old file as it was.
struct PdfPageWriter::Impl {
    QSaveFile file;
    QPdfWriter writer;
    QPainter painter;
    explicit Impl(const QString& path) : file(path), writer(&file) {}
};

namespace {
constexpr int kStreamPdfDpi = 1200;
}

PdfPageWriter::PdfPageWriter(const QString& path, const PaperSetup& paper, const QString& title)
    : d(std::make_unique<Impl>(path)) {
    d->writer.setTitle(title);
    d->writer.setCreator(QStringLiteral("Velmontra"));
    d->writer.setResolution(kStreamPdfDpi);
    const QPageSize exactSize(paper.portraitInches, QPageSize::Inch, QString(),
                              QPageSize::ExactMatch);
    d->writer.setPageLayout(QPageLayout(exactSize, layoutOrientation(paper), QMarginsF(0, 0, 0, 0)));
}

PdfPageWriter::~PdfPageWriter() {
    if (d->painter.isActive()) d->painter.end();
}

void PdfPageWriter::addPage(const RecordedPage& page) {
    if (failed_) return;
    if (pages_ == 0) {
        if (!d->file.open(QIODevice::WriteOnly) || !d->painter.begin(&d->writer)) {
            failed_ = true;
            return;
        }
        d->painter.setRenderHint(QPainter::Antialiasing, true);
    } else if (!d->writer.newPage()) {
        failed_ = true;
        return;
    }
    paintRecordedPage(d->painter, page, kStreamPdfDpi, kStreamPdfDpi);
    ++pages_;
}

bool PdfPageWriter::finish() {
    if (d->painter.isActive() && !d->painter.end()) failed_ = true;
    if (failed_ || pages_ == 0) {
        if (d->file.isOpen()) d->file.cancelWriting();
        return false;
    }
    return d->file.commit();
}

QImage renderJobPage(const RecordedJob& job, int pageNumber, double pixelsPerInch) {
    if (pageNumber < 1 || pageNumber > static_cast<int>(job.pages.size()) || pixelsPerInch <= 0)
        return QImage();
    const QSize size(qRound(job.pageWidth() * pixelsPerInch),
                     qRound(job.pageHeight() * pixelsPerInch));
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(pixelsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    paintRecordedPage(painter, job.pages[static_cast<size_t>(pageNumber - 1)], pixelsPerInch,
                      pixelsPerInch);
    return image;
}

}  // namespace vm
