#pragma once
// What the letter preview shows, without a window: the letter merged for
// the current address record and recorded page by page, the page shown,
// the zoom, and the moves from record to record, each of which merges the
// letter afresh and starts again at its first page.

#include <QSize>
#include <QString>
#include <memory>

#include "letters/letter_merge.h"
#include "letters/rtf_document.h"
#include "print/recorded_page.h"

class QTextDocument;

namespace vm {

class PreviewRecords;

class LetterPreviewState {
public:
    // Zoom limits of the zoom steps: in while below, out while above.
    static constexpr int kZoomInBelow = 150;
    static constexpr int kZoomOutAbove = 50;
    // The least zoom the fitted zooms give, so a tiny window still shows a
    // page that the steps can enlarge.
    static constexpr int kLeastFittedZoom = 10;

    // A copy of the letter is kept. `records` may be null: the letter is
    // then shown as it is, fields and all. `pixelsPerInch` is the screen's.
    LetterPreviewState(const QTextDocument& letter, const LetterPage& page, PreviewRecords* records,
                       MergeDates dates, int pixelsPerInch);
    ~LetterPreviewState();
    LetterPreviewState(const LetterPreviewState&) = delete;
    LetterPreviewState& operator=(const LetterPreviewState&) = delete;

    // Merges the letter for the current record and lays it out, back at
    // its first page. Throws what reading the record throws; what was shown
    // before then stays.
    void merge();
    bool merged() const { return merged_ != nullptr; }
    // The merged letter's pages as recorded on its paper.
    const RecordedJob& pages() const;
    int pageCount() const;
    int page() const { return page_; }  // from 1
    // Nothing happens at the last or the first page.
    void nextPage();
    void priorPage();
    QString caption() const { return caption_; }

    // The address record moves; each merges again.
    void firstRecord();
    void priorRecord();
    void nextRecord();
    void lastRecord();

    int zoom() const { return zoom_; }
    void setZoom(int percent);
    // By a quarter while below 150 %; by a quarter less while above 50 %.
    void zoomIn();
    void zoomOut();
    // The zoom at which the paper is as wide as `width` pixels, or as high
    // as `height`.
    int pageWidthZoom(int width) const;
    int wholePageZoom(int height) const;

    // The paper at the zoom, in screen pixels.
    QSize pagePixels() const;
    // Screen pixels to the inch at the zoom.
    double zoomedPixelsPerInch() const;

private:
    void showFirstPage();
    // The paper at 100 %, in whole screen pixels.
    int paperPixels(int twips) const;

    std::unique_ptr<QTextDocument> letter_;
    LetterPage paper_;
    PreviewRecords* records_;
    MergeDates dates_;
    int pixelsPerInch_;
    std::unique_ptr<RecordedJob> merged_;
    int page_ = 1;
    int zoom_ = 100;
    QString caption_;
};

}  // namespace vm
