#pragma once
// The report designer's arithmetic, apart from any widget: how wide the
// bands are, where the ruler, captions, bands and drag bars go from the top,
// the band heights as band use and dragging change them, the limit the page
// puts on them, and the checks before a report is saved.

#include <QRect>
#include <QSize>
#include <array>
#include <optional>

#include "reports/report_settings.h"

namespace vm {

// Where the designer's parts go, from the top, each at the band width;
// indexed by ReportBand (the memo's "band" is the memo area).
struct ReportDesignerRows {
    QRect ruler;
    std::array<QRect, 4> captions;
    std::array<QRect, 4> bands;
    std::array<QRect, 4> sizers;
    QSize area;  // the page area holding them all
};

class ReportDesignerLayout {
public:
    static constexpr int kRulerHeight = 33;
    static constexpr int kCaptionHeight = 20;
    static constexpr int kSizerHeight = 5;
    static constexpr int kMemoAreaHeight = 33;
    // A band in use whose height is 0 comes back this high.
    static constexpr int kRevivedBandHeight = 20;

    // Works on the designer's settings, which keep the band heights shown.
    explicit ReportDesignerLayout(ReportSettings& settings) : settings_(settings) {}

    // A quarter inch narrower than the printable width.
    int bandWidth() const;
    int memoAreaHeight() const;
    int pageAreaHeight() const;
    // How far the bands reach past the printable height; the band being
    // sized gives that much back.
    int overflow() const;
    // The inch the ruler's left edge stands for.
    double rulerStartInch() const;
    ReportDesignerRows rows() const;

    // -- Band heights ------------------------------------------------------------
    int height(ReportBand band) const { return settings_.bandHeight(band); }
    // Turning a band off takes its height to 0; turning it on brings it back
    // at kRevivedBandHeight (see fitBands).
    void setUsed(ReportBand band, bool used);
    // Bands not in use are 0 high; a band in use that is 0 high gets
    // kRevivedBandHeight, less the overflow, unless a drag is on.
    void fitBands();

    // -- Dragging a band's bar ---------------------------------------------------
    void beginDrag(ReportBand band);
    // The band is the height it had when the drag began plus `dy`, less the
    // overflow, and never below 0.
    void dragBy(int dy);
    // The band that was sized, if a drag was on.
    std::optional<ReportBand> endDrag();
    bool dragging() const { return drag_.has_value(); }

    // -- Save --------------------------------------------------------------------
    // Bands 0 high are no longer in use; true when some band still is.
    bool dropEmptyBands();

private:
    void setHeight(ReportBand band, int height);
    // A band's height less the overflow, not below 0.
    void giveBackOverflow(ReportBand band);

    struct Drag {
        ReportBand band;
        int startHeight;
    };
    ReportSettings& settings_;
    std::optional<Drag> drag_;
};

// Told when Save finds no band in use.
QString noReportBandsMessage();

}  // namespace vm
