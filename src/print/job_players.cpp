#include "print/job_players.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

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

// Whether upright text lies well inside its clip, so the clip can be left
// out: a clip costs a device (a PDF above all) far more than the text. The
// estimate of the width gets room to spare for kerning it leaves out.
bool fitsClip(const TextOp& op, QPointF baseline) {
    if (!op.clip) return true;
    if (op.font.rotation != 0) return false;
    const double width = text_metrics::estimatedWidth(op.font, op.text) * 1.05 + 0.01;
    const QRectF bounds(
        QPointF(baseline.x(), baseline.y() - text_metrics::ascent(op.font)),
        QPointF(baseline.x() + width, baseline.y() + text_metrics::descent(op.font)));
    return op.clip->contains(bounds);
}

void paintText(QPainter& painter, const TextOp& op, const DeviceScale& scale) {
    if (op.text.isEmpty()) return;
    QFont font = op.font.toQFont();
    // Painters size point fonts by the device's own resolution; scale so the
    // text has its true size at the resolution the page is drawn at.
    const int deviceDpi = painter.device()->logicalDpiY();
    if (deviceDpi > 0) font.setPointSizeF(op.font.pointSize * scale.dpiY / deviceDpi);
    if (painter.font() != font) painter.setFont(font);
    if (painter.pen() != QPen(op.font.color)) painter.setPen(op.font.color);
    const QPointF baseline = baselineStart(op);
    if (op.font.rotation == 0 && fitsClip(op, baseline)) {
        painter.drawText(scale.point(baseline), op.text);
        return;
    }
    painter.save();
    if (op.clip) painter.setClipRect(scale.rect(*op.clip));
    painter.translate(scale.point(baseline));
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
namespace {
constexpr int kStreamPdfDpi = 1200;
// Pages waiting for the painting thread; a short queue keeps a long job's
// memory flat while the job goes on with the next pages.
constexpr std::size_t kQueuedPages = 16;
}  // namespace

// The PDF is painted on a thread of its own: painting and compressing a
// page costs about as much as making it, so the two run side by side. The
// file, the writer and the painter live on that thread alone.
struct PdfPageWriter::Impl {
    QString path;
    PaperSetup paper;
    QString title;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<RecordedPage> queue;
    bool closing = false;
    bool keep = false;    // at the close: replace the file, or leave the old one
    bool failed = false;  // set by the painting thread
    bool committed = false;
    std::thread painting;

    void paintPages();
    // The next page to paint; nothing once the writer is closing and the
    // queue is empty.
    std::optional<RecordedPage> take();
};

std::optional<RecordedPage> PdfPageWriter::Impl::take() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !queue.empty() || closing; });
    if (queue.empty()) return std::nullopt;
    RecordedPage page = std::move(queue.front());
    queue.pop_front();
    changed.notify_all();
    return page;
}

void PdfPageWriter::Impl::paintPages() {
    QSaveFile file(path);
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Velmontra"));
    writer.setResolution(kStreamPdfDpi);
    const QPageSize exactSize(paper.portraitInches, QPageSize::Inch, QString(),
                              QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(exactSize, layoutOrientation(paper), QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    bool ok = true;
    int painted = 0;
    while (std::optional<RecordedPage> page = take()) {
        if (!ok) continue;  // drained, not painted
        if (painted == 0) {
            ok = file.open(QIODevice::WriteOnly) && painter.begin(&writer);
            if (ok) painter.setRenderHint(QPainter::Antialiasing, true);
        } else {
            ok = writer.newPage();
        }
        if (ok) {
            paintRecordedPage(painter, *page, kStreamPdfDpi, kStreamPdfDpi);
            ++painted;
        } else {
            std::lock_guard lock(mutex);
            failed = true;
        }
    }
    if (painter.isActive() && !painter.end()) ok = false;
    std::lock_guard lock(mutex);
    if (ok && keep && painted > 0) {
        committed = file.commit();
    } else if (file.isOpen()) {
        file.cancelWriting();
    }
    failed = failed || !ok;
}

PdfPageWriter::PdfPageWriter(const QString& path, const PaperSetup& paper, const QString& title)
    : d(std::make_unique<Impl>()) {
    d->path = path;
    d->paper = paper;
    d->title = title;
    d->painting = std::thread([impl = d.get()] { impl->paintPages(); });
}

PdfPageWriter::~PdfPageWriter() {
    if (!d->painting.joinable()) return;
    {
        std::lock_guard lock(d->mutex);
        d->closing = true;
        d->queue.clear();
    }
    d->changed.notify_all();
    d->painting.join();
}

void PdfPageWriter::addPage(const RecordedPage& page) {
    std::unique_lock lock(d->mutex);
    if (d->failed || d->closing) return;
    d->changed.wait(lock, [this] { return d->queue.size() < kQueuedPages || d->failed; });
    if (d->failed) return;
    d->queue.push_back(page);
    ++pages_;
    d->changed.notify_all();
}

bool PdfPageWriter::finish() {
    if (!d->painting.joinable()) return d->committed;
    {
        std::lock_guard lock(d->mutex);
        d->closing = true;
        d->keep = true;
    }
    d->changed.notify_all();
    d->painting.join();
    failed_ = d->failed;
    return d->committed;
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
