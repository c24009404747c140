#pragma once

#include <QSize>
#include <QString>

namespace vm::design {

// What the preview window shows: which page of how many, at what zoom. The
// zoom is whole percent from 10 to 200, stepped by 10; the page-width and
// whole-page zooms come from the page's size in inches and the room the
// page area has, leaving a margin of 2.5 % of the page around it.
class PreviewState {
public:
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 200;
    static constexpr int kZoomStep = 10;
    static constexpr double kMargin = 0.025;

    PreviewState(int pageCount, double pageWidthInches, double pageHeightInches,
                 double pixelsPerInch);

    int pageCount() const { return pageCount_; }
    // 1-based; 0 when there are no pages.
    int page() const { return page_; }
    void firstPage() { page_ = pageCount_ > 0 ? 1 : 0; }
    void lastPage() { page_ = pageCount_; }
    // Nothing at the first or the last page.
    void priorPage();
    void nextPage();
    void showPage(int page);
    // Whether the page buttons are worth showing.
    bool severalPages() const { return pageCount_ >= 2; }

    double zoom() const { return zoom_; }
    // Clamped to 10 .. 200.
    void setZoom(double percent);
    void zoomIn() { setZoom(zoom_ + kZoomStep); }
    void zoomOut() { setZoom(zoom_ - kZoomStep); }
    double pageWidthZoom(QSize room) const;
    double wholePageZoom(QSize room) const;
    // The initial zoom mode callers choose: 1 the whole page, 2 the page
    // width, any other value that zoom in percent.
    void applyZoomMode(int mode, QSize room);

    // The page as drawn at the zoom, in pixels, and the area with its margin.
    QSize pagePixels() const;
    QSize areaPixels() const;
    int marginPixels() const;

    // "Preview Page 2 of 3 ( 75% )".
    QString caption() const;

private:
    int pageCount_;
    double pageWidth_, pageHeight_, pixelsPerInch_;
    int page_;
    double zoom_ = 75;
};

}  // namespace vm::design
