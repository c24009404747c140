#include "design/preview_state.h"

#include <algorithm>
#include <cmath>

namespace vm::design {

PreviewState::PreviewState(int pageCount, double pageWidthInches, double pageHeightInches,
                           double pixelsPerInch)
    : pageCount_(std::max(pageCount, 0)),
      pageWidth_(pageWidthInches),
      pageHeight_(pageHeightInches),
      pixelsPerInch_(pixelsPerInch),
      page_(pageCount_ > 0 ? 1 : 0) {}

void PreviewState::priorPage() {
    if (page_ > 1) --page_;
}

void PreviewState::nextPage() {
    if (page_ < pageCount_) ++page_;
}

void PreviewState::showPage(int page) {
    if (page >= 1 && page <= pageCount_) page_ = page;
}

void PreviewState::setZoom(double percent) {
    zoom_ = std::clamp(percent, double(kMinZoom), double(kMaxZoom));
}

double PreviewState::pageWidthZoom(QSize room) const {
    const double widthWithMargins = pageWidth_ * (1 + 2 * kMargin) * pixelsPerInch_;
    return std::clamp(100.0 * room.width() / widthWithMargins, double(kMinZoom), double(kMaxZoom));
}

double PreviewState::wholePageZoom(QSize room) const {
    const double margin = 2 * kMargin * pageWidth_;
    const double byWidth = 100.0 * room.width() / ((pageWidth_ + margin) * pixelsPerInch_);
    const double byHeight = 100.0 * room.height() / ((pageHeight_ + margin) * pixelsPerInch_);
    return std::clamp(std::min(byWidth, byHeight), double(kMinZoom), double(kMaxZoom));
}

void PreviewState::applyZoomMode(int mode, QSize room) {
    if (mode == 1) {
        setZoom(wholePageZoom(room));
    } else if (mode == 2) {
        setZoom(pageWidthZoom(room));
    } else {
        setZoom(mode);
    }
}

QSize PreviewState::pagePixels() const {
    const double scale = pixelsPerInch_ * zoom_ / 100.0;
    return QSize(static_cast<int>(std::lround(pageWidth_ * scale)),
                 static_cast<int>(std::lround(pageHeight_ * scale)));
}

int PreviewState::marginPixels() const {
    return static_cast<int>(std::lround(kMargin * pageWidth_ * pixelsPerInch_ * zoom_ / 100.0));
}

QSize PreviewState::areaPixels() const {
    const int margin = marginPixels();
    return pagePixels() + QSize(2 * margin, 2 * margin);
}

QString PreviewState::caption() const {
    return QStringLiteral("Preview Page %1 of %2 ( %3% )")
        .arg(page_)
        .arg(pageCount_)
        .arg(static_cast<long>(std::lround(zoom_)));
}

}  // namespace vm::design
