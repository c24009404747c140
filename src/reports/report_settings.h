#pragma once
// The settings of a user's report: its page, margins, band heights, which
// bands are in use, the memo and default fonts, and each band's outline and
// shade. Lengths are layout pixels (96 to the inch) while in memory; the
// layout file keeps them in thousandths of an inch.

#include <QColor>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

#include "print/print_types.h"

namespace vm {

namespace layout {
class LayoutStreamReader;
class LayoutStreamWriter;
}  // namespace layout

enum class ReportBand { Header, Detail, Memo, Footer };

// Outline sides, line width 1..3 and shade 0..100 % of a band when printed.
struct BandStyle {
    bool outlineLeft = false;
    bool outlineTop = false;
    bool outlineRight = false;
    bool outlineBottom = false;
    int lineWidth = 0;
    int shadePercent = 0;
    int shadeColor = 0;  // stored 0x00BBGGRR, as the layout file keeps it

    // The shade colour lightened toward white by the percentage: 0 % is
    // white, 100 % the colour itself.
    QColor shade() const;
    bool operator==(const BandStyle&) const = default;
};

struct ReportFontSetting {
    QString name = QStringLiteral("Arial");
    int size = 10;  // points
    bool bold = false;
    bool italic = false;

    bool operator==(const ReportFontSetting&) const = default;
};

enum class MemoAlignment { Left = 0, Right = 1, Centred = 2 };

enum class ReportPaperKind { Letter, A4 };

struct ReportSettings {
    int pageWidth = 0, pageHeight = 0;
    int leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    int headerHeight = 33, detailHeight = 33, footerHeight = 33;
    bool useHeader = true, useDetail = true, useMemo = false, useFooter = false;
    ReportFontSetting memoFont;
    MemoAlignment memoAlignment = MemoAlignment::Left;
    ReportFontSetting defaultFont;
    std::array<BandStyle, 4> styles{};  // header, detail, memo, footer

    // A new report's settings: Letter, portrait, half-inch margins, header
    // and detail in use. Band styles are the caller's (they carry over from
    // the report loaded last).
    static ReportSettings newReport(const std::array<BandStyle, 4>& styles = {});

    BandStyle& style(ReportBand band) { return styles[std::size_t(band)]; }
    const BandStyle& style(ReportBand band) const { return styles[std::size_t(band)]; }
    bool uses(ReportBand band) const;
    int bandHeight(ReportBand band) const;  // the memo band has none of its own

    // Sets the page to the paper, turned as asked.
    void setPage(ReportPaperKind paper, bool landscape);
    bool landscape() const { return pageWidth > pageHeight; }

    bool operator==(const ReportSettings&) const = default;
};

// Layout pixels from inches and back (a fraction of a pixel is dropped).
int reportPixels(double inches);
double reportInches(int pixels);

// The paper a page of this size is, allowing 0.02 inch either way; nothing
// for a size that is neither Letter nor A4.
std::optional<ReportPaperKind> recognisePaper(QSizeF pageInches);
// The paper of a page of this size: Letter or A4 turned as the page is (the
// wider side across is landscape), or a custom sheet of the page's size.
PaperSetup paperOfPage(QSizeF pageInches);
// The paper a report prints on.
PaperSetup reportPaper(const ReportSettings& settings);
// "Letter Size, Portrait" and the like; a size of its own reads "Custom
// Size" with the orientation.
QString reportLayoutText(const ReportSettings& settings);

// The fourth list of a report layout file. Reading throws
// layout::LayoutStreamError for a list that is short, mistyped or out of
// range; `into` is changed only by a list read whole.
void writeReportSettings(layout::LayoutStreamWriter& writer, const ReportSettings& settings);
void readReportSettings(layout::LayoutStreamReader& reader, ReportSettings& into);

}  // namespace vm
