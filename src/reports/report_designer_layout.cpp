/*
 * Computes the report designer's geometry from a ReportSettings it holds by reference: the band
 * width, the page area height and the stacked rows of ruler, captions, bands and drag bars. As
 * band use changes and drags go on, the band heights are written straight into those settings. The
 * overflow, by which the three band heights exceed the printable height, is taken back from the
 * band just revived or dragged. A drag is beginDrag, any number of dragBy calls, then endDrag, and
 * fitBands does not revive 0-high bands until the drag has ended.
 */
#include "reports/report_designer_layout.h"

#include <algorithm>

#include "layout/layout_units.h"

namespace vm {

namespace {

// The page area reaches this far below the last band, for room to drag.
constexpr int kPageAreaSlack = 100;

constexpr std::array<ReportBand, 4> kBandsDown{ReportBand::Header, ReportBand::Detail,
                                               ReportBand::Memo, ReportBand::Footer};

}  // namespace

int ReportDesignerLayout::bandWidth() const {
    // The cast and division truncate. For example, if kLayoutPixelsPerInch were 96, a page 816
    // wide with margins of 48 would give 816-48-48-24 = 696.
    const int quarterInch = int(kLayoutPixelsPerInch) / 4;
    return settings_.pageWidth - settings_.leftMargin - settings_.rightMargin - quarterInch;
}

int ReportDesignerLayout::memoAreaHeight() const {
    return settings_.useMemo ? kMemoAreaHeight : 0;
}

int ReportDesignerLayout::pageAreaHeight() const {
    return settings_.pageHeight + memoAreaHeight() - settings_.topMargin - settings_.bottomMargin +
           kPageAreaSlack;
}

int ReportDesignerLayout::overflow() const {
    // The memo area and the slack appear on both sides and cancel, so this is header+detail+footer
    // minus (pageHeight-topMargin-bottomMargin); a printable height of 1000 with bands of 300, 600
    // and 200 gives 100.
    return settings_.headerHeight + settings_.detailHeight + settings_.footerHeight +
           memoAreaHeight() + kPageAreaSlack - pageAreaHeight();
}

double ReportDesignerLayout::rulerStartInch() const {
    return settings_.leftMargin / kLayoutPixelsPerInch;
}

ReportDesignerRows ReportDesignerLayout::rows() const {
    ReportDesignerRows rows;
    const int width = bandWidth();
    int y = 0;
    // Each call hands out the row just below the previous one, so the order of the calls is the
    // order from the top.
    const auto next = [&y, width](int height) {
        const QRect row(0, y, width, height);
        y += height;
        return row;
    };
    rows.ruler = next(kRulerHeight);
    // Unused bands are 0 high but keep their caption and drag bar; the memo area is 0 high when
    // the memo is off.
    for (const ReportBand band : kBandsDown) {
        const auto i = std::size_t(band);
        rows.captions[i] = next(kCaptionHeight);
        rows.bands[i] = next(band == ReportBand::Memo ? memoAreaHeight() : height(band));
        rows.sizers[i] = next(kSizerHeight);
    }
    // The parts never reach past the page area, which stays at least as
    // high as they are.
    rows.area = QSize(width, std::max(pageAreaHeight(), y));
    return rows;
}

void ReportDesignerLayout::setHeight(ReportBand band, int height) {
    switch (band) {
        case ReportBand::Header:
            settings_.headerHeight = height;
            break;
        case ReportBand::Detail:
            settings_.detailHeight = height;
            break;
        case ReportBand::Footer:
            settings_.footerHeight = height;
            break;
        case ReportBand::Memo:
            break;
    }
}

void ReportDesignerLayout::giveBackOverflow(ReportBand band) {
    const int over = overflow();
    // For example, an overflow of 100 takes a 150-high band to 50, while an 80-high band stops at
    // 0 and the bands still overflow by 20.
    if (over > 0) setHeight(band, std::max(0, height(band) - over));
}

void ReportDesignerLayout::setUsed(ReportBand band, bool used) {
    switch (band) {
        case ReportBand::Header:
            settings_.useHeader = used;
            break;
        case ReportBand::Detail:
            settings_.useDetail = used;
            break;
        case ReportBand::Memo:
            settings_.useMemo = used;
            break;
        case ReportBand::Footer:
            settings_.useFooter = used;
            break;
    }
    fitBands();
}

void ReportDesignerLayout::fitBands() {
    // The memo is left out because its height is the fixed memo area, which depends on useMemo
    // alone.
    for (const ReportBand band : {ReportBand::Header, ReportBand::Detail, ReportBand::Footer}) {
        if (!settings_.uses(band)) {
            setHeight(band, 0);
        } else if (height(band) == 0 && !dragging()) {
            setHeight(band, kRevivedBandHeight);
            giveBackOverflow(band);
        }
    }
}

void ReportDesignerLayout::beginDrag(ReportBand band) {
    drag_ = Drag{band, height(band)};
}

void ReportDesignerLayout::dragBy(int dy) {
    if (!drag_) return;
    // dy counts from the press, so a start height of 120 and a dy of -150 give max(0, -30) = 0.
    setHeight(drag_->band, std::max(0, drag_->startHeight + dy));
    giveBackOverflow(drag_->band);
}

std::optional<ReportBand> ReportDesignerLayout::endDrag() {
    const std::optional<ReportBand> band =
        drag_ ? std::optional<ReportBand>(drag_->band) : std::nullopt;
    drag_.reset();
    return band;
}

bool ReportDesignerLayout::dropEmptyBands() {
    // useMemo is left untouched, so a report with only the memo in use still counts as having a
    // band.
    if (settings_.headerHeight == 0) settings_.useHeader = false;
    if (settings_.detailHeight == 0) settings_.useDetail = false;
    if (settings_.footerHeight == 0) settings_.useFooter = false;
    return settings_.useHeader || settings_.useDetail || settings_.useMemo || settings_.useFooter;
}

QString noReportBandsMessage() {
    return QStringLiteral("No report bands are selected. Please select at least one");
}

}  // namespace vm
