/*
 * Holds what the letter preview shows: its own clone of the letter, the paper, the record cursor,
 * the zoom, the current page and the pages recorded by the last merge. Each merge clones the
 * letter again, fills in the current record and records every laid-out page into a print job, so
 * the stored letter is never changed. Zoom is a percent of the screen's pixels per inch, and paper
 * sizes are in twips, 1440 to the inch.
 */
#include "letters/letter_preview_state.h"

#include <QTextDocument>
#include <algorithm>

#include "design/preview_records.h"
#include "letters/letter_layout.h"
#include "letters/letter_run.h"
#include "print/print_job.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Preview Letters");

}  // namespace

LetterPreviewState::LetterPreviewState(const QTextDocument& letter, const LetterPage& page,
                                       PreviewRecords* records, MergeDates dates, int pixelsPerInch)
    : letter_(letter.clone()),
      paper_(page),
      records_(records),
      dates_(std::move(dates)),
      pixelsPerInch_(std::max(1, pixelsPerInch)),
      caption_(kCaption) {}

LetterPreviewState::~LetterPreviewState() = default;

void LetterPreviewState::merge() {
    const std::unique_ptr<QTextDocument> merged(letter_->clone());
    const RecordSource* record = records_ ? records_->record() : nullptr;
    // With no record source or no current record, the letter is laid out with its tokens as
    // written.
    if (record) mergeDocument(*merged, mergeValues(*record, dates_));
    const LetterLayout layout(*merged, paper_);
    PrintJob job(letterPaper(paper_));
    // The layout places text relative to the paper's top-left corner, so the job adds no margins
    // of its own.
    job.setMargins({});
    for (int p = 0; p < layout.pageCount(); ++p) {
        // A new page before every page but the first.
        if (p > 0) job.newPage();
        layout.recordPage(p, job);
    }
    merged_ = std::make_unique<RecordedJob>(job.recording());
    // A new merge always shows the letter from its first page.
    page_ = 1;
}

const RecordedJob& LetterPreviewState::pages() const {
    // A shared empty job, so a caller can read pages before any merge and see none.
    static const RecordedJob none;
    return merged_ ? *merged_ : none;
}

int LetterPreviewState::pageCount() const {
    return int(pages().pages.size());
}

void LetterPreviewState::nextPage() {
    if (page_ >= pageCount()) return;
    ++page_;
    // The title changes only when the page actually moves.
    caption_ = kCaption + QStringLiteral(" Page ") + QString::number(page_);
}

void LetterPreviewState::priorPage() {
    if (page_ <= 1) return;
    --page_;
    caption_ = kCaption + QStringLiteral(" Page ") + QString::number(page_);
}

// If merge throws, the title is left as it was, though the record has already moved.
void LetterPreviewState::showFirstPage() {
    merge();
    caption_ = kCaption + QStringLiteral(" Page 1");
}

void LetterPreviewState::firstRecord() {
    if (records_) records_->first();
    showFirstPage();
}

void LetterPreviewState::priorRecord() {
    if (records_) records_->prior();
    showFirstPage();
}

void LetterPreviewState::nextRecord() {
    if (records_) records_->next();
    showFirstPage();
}

void LetterPreviewState::lastRecord() {
    if (records_) records_->last();
    showFirstPage();
}

void LetterPreviewState::setZoom(int percent) {
    zoom_ = std::max(1, percent);
}

void LetterPreviewState::zoomIn() {
    // Grows by a quarter, truncated: 100 gives 125, then 156.
    if (zoom_ < kZoomInBelow) zoom_ = int(zoom_ * 1.25);
}

void LetterPreviewState::zoomOut() {
    // Shrinks by a quarter, truncated: 100 gives 75.
    if (zoom_ > kZoomOutAbove) zoom_ = int(zoom_ * 0.75);
}

int LetterPreviewState::paperPixels(int twips) const {
    // Integer division: 12240 twips at 96 pixels per inch give 816 pixels.
    return std::max(1, twips) * pixelsPerInch_ / 1440;
}

int LetterPreviewState::pageWidthZoom(int width) const {
    // A 587-pixel room on 816-pixel paper gives 71.9, truncated to 71, but never less than
    // kLeastFittedZoom.
    const int zoom = int(double(width) / std::max(1, paperPixels(paper_.paperWidth)) * 100);
    return std::max(kLeastFittedZoom, zoom);
}

int LetterPreviewState::wholePageZoom(int height) const {
    const int zoom = int(double(height) / std::max(1, paperPixels(paper_.paperHeight)) * 100);
    return std::max(kLeastFittedZoom, zoom);
}

QSize LetterPreviewState::pagePixels() const {
    const double z = zoom_ / 100.0;
    // At 71%, 816 paper pixels give 579.
    return {int(paperPixels(paper_.paperWidth) * z), int(paperPixels(paper_.paperHeight) * z)};
}

double LetterPreviewState::zoomedPixelsPerInch() const {
    // 96 pixels per inch at 71% give 68.16, the resolution the page is painted at.
    return pixelsPerInch_ * zoom_ / 100.0;
}

}  // namespace vm
