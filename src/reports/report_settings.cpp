/*
 * Moves report settings between memory and the fourth list of a layout file, and works out the
 * paper, shade colour and page text from them. Lengths are layout pixels in memory and thousandths
 * of an inch in the file: writing truncates and reading rounds half to even. SettingsValues reads
 * each value in the order the writer puts it, checks its type and range, and throws
 * LayoutStreamError at the reader's offset. Reading fills a copy and assigns it only at the end,
 * so a failed read leaves the caller's settings as they were.
 */
#include "reports/report_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layout/layout_stream.h"
#include "layout/layout_units.h"
#include "xbase/codepage.h"

namespace vm {

using layout::LayoutStreamError;
using layout::LayoutStreamReader;
using layout::LayoutStreamWriter;
using layout::StreamValue;

namespace {

// Portrait sizes in inches, shorter side first; recognisePaper compares both sides within
// kPaperTolerance.
constexpr QSizeF kLetter{8.5, 11.0};
constexpr QSizeF kA4{8.27, 11.68};
constexpr double kPaperTolerance = 0.02;
// No page or band of a report is larger than this, in thousandths of an
// inch: a file that says otherwise is not a report layout.
constexpr int kLargestLength = 100'000;

// Text in the file is Windows-1252 bytes, and every string read or written here passes through
// this code page.
const xbase::CodePage& fileCodePage() {
    return xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
}

QSizeF portraitInches(ReportPaperKind paper) {
    return paper == ReportPaperKind::Letter ? kLetter : kA4;
}

// Thousandths of an inch, as the file keeps lengths.
int toThousandths(int pixels) {
    // Truncates toward zero: at 96 pixels to the inch, 48 pixels is 500 thousandths, and 1 pixel
    // is 10.416… thousandths, which is written as 10.
    return int(std::trunc(pixels / kLayoutPixelsPerInch * 1000.0));
}

int fromThousandths(int thousandths) {
    // Rounding here rather than truncating lets a written length come back to the same pixels: 10
    // thousandths is 0.96 pixel, which rounds to 1.
    return roundHalfEven(thousandths * 0.001 * kLayoutPixelsPerInch);
}

void writeInt(LayoutStreamWriter& w, int v) {
    w.writeValue(StreamValue::ofInteger(v));
}
void writeBool(LayoutStreamWriter& w, bool v) {
    w.writeValue(StreamValue::ofBoolean(v));
}
void writeText(LayoutStreamWriter& w, const QString& v) {
    std::string bytes;
    // A font name the code page cannot hold is kept as far as it can be.
    fileCodePage().fromUtf8(v.toStdString(), bytes, nullptr);
    w.writeValue(StreamValue::ofString(bytes));
}

// Reads typed values one after the other, refusing a value of another type
// or outside its range.
class SettingsValues {
public:
    explicit SettingsValues(LayoutStreamReader& r) : r_(r) {}

    // Running out of values and finding the wrong kind both throw; `what` names the value in the
    // message.
    StreamValue next(StreamValue::Kind kind, const char* what) {
        if (r_.endOfList()) fail(std::string("the report settings end before ") + what);
        StreamValue v = r_.readValue();
        if (v.kind != kind) fail(std::string("the report settings hold a mistyped ") + what);
        return v;
    }
    // The range is inclusive at both ends.
    int integer(const char* what, int low, int high) {
        const int v = next(StreamValue::Kind::Integer, what).integer;
        if (v < low || v > high)
            fail(std::string("the report settings hold an impossible ") + what);
        return v;
    }
    bool boolean(const char* what) { return next(StreamValue::Kind::Boolean, what).boolean; }
    QString text(const char* what) {
        const StreamValue v = next(StreamValue::Kind::String, what);
        return QString::fromStdString(fileCodePage().toUtf8(v.text));
    }
    // Every failure throws with the reader's current offset, so the error points at where reading
    // stopped in the file.
    [[noreturn]] void fail(const std::string& what) { throw LayoutStreamError(what, r_.offset()); }

private:
    LayoutStreamReader& r_;
};

void writeFont(LayoutStreamWriter& w, const ReportFontSetting& font) {
    writeText(w, font.name);
    writeInt(w, font.size);
    writeBool(w, font.bold);
    writeBool(w, font.italic);
}

// Fields are read in the order writeFont writes them; the size must be 1..1638, and the name has
// no check.
ReportFontSetting readFont(SettingsValues& in) {
    ReportFontSetting font;
    font.name = in.text("font name");
    font.size = in.integer("font size", 1, 1638);
    font.bold = in.boolean("bold flag");
    font.italic = in.boolean("italic flag");
    return font;
}

}  // namespace

// Blends each channel toward 255. At 40 %, a channel of 0 becomes 0 + 60·255/100 = 153; at 0 % it
// becomes 255, and at 100 % it stays as it is. Integer division drops fractions, and a percentage
// outside 0..100 is clamped first.
QColor BandStyle::shade() const {
    const QColor base = colorFromStored(shadeColor);
    const int p = std::clamp(shadePercent, 0, 100);
    const auto lighten = [p](int c) { return c + (100 - p) * (255 - c) / 100; };
    return QColor(lighten(base.red()), lighten(base.green()), lighten(base.blue()));
}

// Starts from default-constructed settings, so band heights, use flags and fonts keep their member
// defaults.
ReportSettings ReportSettings::newReport(const std::array<BandStyle, 4>& styles) {
    ReportSettings s;
    s.setPage(ReportPaperKind::Letter, false);
    // reportPixels truncates; at 96 to the inch, half an inch is exactly 48.
    const int half = reportPixels(0.5);
    s.leftMargin = s.topMargin = s.rightMargin = s.bottomMargin = half;
    s.styles = styles;
    return s;
}

bool ReportSettings::uses(ReportBand band) const {
    switch (band) {
        case ReportBand::Header:
            return useHeader;
        case ReportBand::Detail:
            return useDetail;
        case ReportBand::Memo:
            return useMemo;
        case ReportBand::Footer:
            return useFooter;
    }
    // Reached only for a value outside the enum's four named bands.
    return false;
}

int ReportSettings::bandHeight(ReportBand band) const {
    switch (band) {
        case ReportBand::Header:
            return headerHeight;
        case ReportBand::Detail:
            return detailHeight;
        case ReportBand::Footer:
            return footerHeight;
        case ReportBand::Memo:
            break;
    }
    return 0;
}

// At 96 to the inch, Letter is 816 × 1056 pixels; landscape swaps these to 1056 × 816, which
// landscape() reports because the width is now larger.
void ReportSettings::setPage(ReportPaperKind paper, bool landscape) {
    const QSizeF portrait = portraitInches(paper);
    const int shorter = reportPixels(portrait.width());
    const int longer = reportPixels(portrait.height());
    pageWidth = landscape ? longer : shorter;
    pageHeight = landscape ? shorter : longer;
}

int reportPixels(double inches) {
    return int(std::trunc(inches * kLayoutPixelsPerInch));
}

double reportInches(int pixels) {
    return pixels / kLayoutPixelsPerInch;
}

std::optional<ReportPaperKind> recognisePaper(QSizeF page) {
    // The page is turned portrait, shorter side first, before comparing, so 11 × 8.5 still matches
    // Letter. Letter is tried before A4.
    const QSizeF portrait(std::min(page.width(), page.height()),
                          std::max(page.width(), page.height()));
    for (ReportPaperKind kind : {ReportPaperKind::Letter, ReportPaperKind::A4}) {
        const QSizeF paper = portraitInches(kind);
        if (std::abs(portrait.width() - paper.width()) <= kPaperTolerance &&
            std::abs(portrait.height() - paper.height()) <= kPaperTolerance) {
            return kind;
        }
    }
    return std::nullopt;
}

PaperSetup paperOfPage(QSizeF page) {
    // A square page counts as portrait, since only a strictly wider page is landscape.
    const PageOrientation orientation =
        page.width() > page.height() ? PageOrientation::Landscape : PageOrientation::Portrait;
    if (const auto kind = recognisePaper(page)) {
        return PaperSetup::standard(
            *kind == ReportPaperKind::Letter ? PaperKind::Letter : PaperKind::A4, orientation);
    }
    // A size that is neither paper becomes a custom sheet, shorter side then longer, turned as
    // worked out above.
    return PaperSetup::custom(std::min(page.width(), page.height()),
                              std::max(page.width(), page.height()), orientation);
}

PaperSetup reportPaper(const ReportSettings& settings) {
    return paperOfPage({reportInches(settings.pageWidth), reportInches(settings.pageHeight)});
}

QString reportLayoutText(const ReportSettings& settings) {
    // Stored pixels are truncated, so at 96 to the inch an 8.27 × 11.68 A4 page comes back as 793
    // × 1121 pixels, about 8.26 × 11.68 inches, which is still within the tolerance.
    const auto kind =
        recognisePaper({reportInches(settings.pageWidth), reportInches(settings.pageHeight)});
    const QString size = !kind                              ? QStringLiteral("Custom Size")
                         : *kind == ReportPaperKind::Letter ? QStringLiteral("Letter Size")
                                                            : QStringLiteral("A4 Size");
    return size +
           (settings.landscape() ? QStringLiteral(", Landscape") : QStringLiteral(", Portrait"));
}

// The value order here is the file format: nine lengths, four use flags, memo font, memo
// alignment, default font, then for each band four outline flags (left, top, right, bottom), line
// width, shade percent and shade colour. readReportSettings reads the same order.
void writeReportSettings(LayoutStreamWriter& w, const ReportSettings& s) {
    w.beginList();
    for (int pixels : {s.pageWidth, s.pageHeight, s.leftMargin, s.topMargin, s.rightMargin,
                       s.bottomMargin, s.headerHeight, s.detailHeight, s.footerHeight}) {
        writeInt(w, toThousandths(pixels));
    }
    for (bool use : {s.useHeader, s.useDetail, s.useMemo, s.useFooter}) writeBool(w, use);
    writeFont(w, s.memoFont);
    writeInt(w, int(s.memoAlignment));
    writeFont(w, s.defaultFont);
    for (const BandStyle& style : s.styles) {
        for (bool side :
             {style.outlineLeft, style.outlineTop, style.outlineRight, style.outlineBottom}) {
            writeBool(w, side);
        }
        writeInt(w, style.lineWidth);
        writeInt(w, style.shadePercent);
        writeInt(w, style.shadeColor);
    }
    w.endList();
}

void readReportSettings(LayoutStreamReader& r, ReportSettings& into) {
    r.beginList();
    SettingsValues in(r);
    // Working on a copy keeps `into` unchanged if any read below throws.
    ReportSettings s = into;
    // A page is at least a pixel each way; margins and bands may be nothing.
    const auto length = [&in](const char* what, int lowPixels) {
        // The file's value must be 0..100,000 thousandths, and the pixel floor is checked after
        // conversion: a page width of 5 thousandths rounds to 0 pixels at 96 to the inch and is
        // refused.
        const int pixels = fromThousandths(in.integer(what, 0, kLargestLength));
        if (pixels < lowPixels)
            in.fail(std::string("the report settings hold an impossible ") + what);
        return pixels;
    };
    s.pageWidth = length("page width", 1);
    s.pageHeight = length("page height", 1);
    s.leftMargin = length("left margin", 0);
    s.topMargin = length("top margin", 0);
    s.rightMargin = length("right margin", 0);
    s.bottomMargin = length("bottom margin", 0);
    s.headerHeight = length("header height", 0);
    s.detailHeight = length("detail height", 0);
    s.footerHeight = length("footer height", 0);
    s.useHeader = in.boolean("header flag");
    s.useDetail = in.boolean("detail flag");
    s.useMemo = in.boolean("memo flag");
    s.useFooter = in.boolean("footer flag");
    s.memoFont = readFont(in);
    // The value must be 0..2, one of the three MemoAlignment values, before the cast.
    s.memoAlignment = MemoAlignment(in.integer("memo alignment", 0, 2));
    s.defaultFont = readFont(in);
    // One style per band, in array order: header, detail, memo, footer.
    for (BandStyle& style : s.styles) {
        style.outlineLeft = in.boolean("outline flag");
        style.outlineTop = in.boolean("outline flag");
        style.outlineRight = in.boolean("outline flag");
        style.outlineBottom = in.boolean("outline flag");
        style.lineWidth = in.integer("line width", 0, 100);
        style.shadePercent = in.integer("shade percent", 0, 100);
        // The shade colour is any integer; no range is checked.
        style.shadeColor = in.next(StreamValue::Kind::Integer, "shade colour").integer;
    }
    // Values left after the last band style are refused rather than skipped.
    if (!r.endOfList()) in.fail("the report settings go on past their end");
    into = s;
}

}  // namespace vm
