/*
 * Prints a user's report. ReportPageLoop turns the layout's settings into inches and gives the job
 * the paper and margins, so that the job's section is the space between the header and footer
 * bands. run() installs a new-page handler that draws the header and footer and resets y_ on every
 * page. It then prints the detail and memo bands for each record down the section. Each band box
 * is shaded, then outlined. printUserReport only builds the loop and runs it.
 */
#include "reports/user_report_print.h"

#include <QMarginsF>
#include <algorithm>
#include <cmath>

#include "core/field_text.h"
#include "design/address_record_source.h"
#include "layout/layout_units.h"
#include "layout/printing_host.h"
#include "layout/text_wrap.h"
#include "print/print_job.h"
#include "reports/report_layout.h"
#include "xbase/table.h"

namespace vm {

namespace {

// Bands reach an eighth of an inch past the margins on either side.
constexpr double kBandOverhang = 0.125;

PrintFont printFont(const ReportFontSetting& font) {
    PrintFont f;
    f.family = font.name;
    f.pointSize = font.size;
    f.bold = font.bold;
    f.italic = font.italic;
    return f;
}

// The memo's lines as the memo band prints them, wrapped at its width. A
// memo that is one blank line, and blank lines at its end, print nothing.
QStringList memoLines(const QString& memo, const ReportFontSetting& font, int widthPixels) {
    // Lines are split first and then wrapped; trailing blank lines are dropped, so a blank memo
    // gives an empty list.
    QStringList lines = wrapLines(splitLines(memo), printFont(font).toQFont(), widthPixels);
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty()) lines.removeLast();
    return lines;
}

class ReportPageLoop {
public:
    ReportPageLoop(PrintJob& job, const ReportLayout& layout, xbase::Table& table,
                   const ReportRunOptions& options)
        : job_(job),
          settings_(layout.settings),
          table_(table),
          options_(options),
          source_(table),
          header_(layout.objects(ReportBand::Header)),
          detail_(layout.objects(ReportBand::Detail)),
          footer_(layout.objects(ReportBand::Footer)) {
        // All three bands read from the same source over table_, so advancing the table moves them
        // together.
        for (PrintingHost* host : {&header_, &detail_, &footer_}) host->setRecord(&source_);
        const ReportSettings& s = settings_;
        headerHeight_ = reportInches(s.headerHeight);
        detailHeight_ = reportInches(s.detailHeight);
        footerHeight_ = reportInches(s.footerHeight);
        // The section starts overhang inside the left margin. Band boxes are drawn from section
        // left minus the overhang, which is back at the layout's margin.
        left_ = reportInches(s.leftMargin) + kBandOverhang;
        const double right = reportInches(s.rightMargin) + kBandOverhang;
        const double top = reportInches(s.topMargin);
        const double bottom = reportInches(s.bottomMargin);
        job_.setPaper(reportPaper(s));
        // The header and footer heights are added to the margins, so the section lies between the
        // bands. For example, top margin 0.5 and header 1.0 put the section top at 1.5 and the
        // header band from 0.5 to 1.5.
        job_.setMargins(QMarginsF(left_, top + headerHeight_, right, bottom + footerHeight_));
    }

    ReportRunResult run(const std::function<bool()>& stop,
                        const std::function<void()>& afterRecord) {
        ReportRunResult result;
        // Every newPage() from here on, in the detail, memo or one-record-per-page paths, draws
        // the bands and resets y_. The first page is drawn directly below.
        job_.setNewPageHandler([this](PrintJob&) { headerAndFooter(); });
        headerAndFooter();
        while (!table_.eof()) {
            if (settings_.useDetail) printDetail();
            if (settings_.useMemo) printMemo();
            ++result.records;
            table_.next();
            if (afterRecord) afterRecord();
            // Checked after next(), so stopping on the last record reports stopped as false.
            if ((stop && stop()) || job_.aborted()) {
                result.stopped = !table_.eof();
                break;
            }
            // No page break follows the last record, so no empty page is left at the end.
            if (options_.oneRecordPerPage && !table_.eof()) job_.newPage();
        }
        // The handler captures this loop, so it is removed before the loop is destroyed.
        job_.setNewPageHandler({});
        return result;
    }

private:
    double sectionLeft() const { return job_.section().left(); }
    double sectionRight() const { return job_.section().right(); }
    double sectionTop() const { return job_.section().top(); }
    double sectionBottom() const { return job_.section().bottom(); }

    void headerAndFooter() {
        const double sl = sectionLeft(), sr = sectionRight();
        if (settings_.useHeader) {
            const double st = sectionTop();
            bandBox(settings_.style(ReportBand::Header),
                    QRectF(QPointF(sl - kBandOverhang, st - headerHeight_),
                           QPointF(sr + kBandOverhang, st)));
            header_.printRecord(job_, left_, st - headerHeight_);
        }
        if (settings_.useFooter) {
            const double sb = sectionBottom();
            const BandStyle& style = settings_.style(ReportBand::Footer);
            // The footer's shade keeps to the margins; its outline does not.
            shade(style, QRectF(QPointF(sl, sb), QPointF(sr, sb + footerHeight_)));
            outline(style, QRectF(QPointF(sl - kBandOverhang, sb),
                                  QPointF(sr + kBandOverhang, sb + footerHeight_)));
            footer_.printRecord(job_, left_, sb);
        }
        // The bands are drawn outside the section, so the next band always starts at its top.
        y_ = sectionTop();
    }

    void printDetail() {
        // A detail band is never split. It moves to a new page when it does not fit, and one
        // taller than the whole section still prints there.
        if (sectionBottom() - y_ < detailHeight_) job_.newPage();
        bandBox(settings_.style(ReportBand::Detail),
                QRectF(QPointF(sectionLeft() - kBandOverhang, y_),
                       QPointF(sectionRight() + kBandOverhang, y_ + detailHeight_)));
        detail_.printRecord(job_, left_, y_);
        y_ += detailHeight_;
    }

    void printMemo() {
        const ReportSettings& s = settings_;
        // The wrap width is the page width less both margins, in the settings' own units, passed
        // as the pixel width.
        const int width = s.pageWidth - s.leftMargin - s.rightMargin;
        const QStringList lines = memoLines(
            QString::fromStdString(table_.getMemo(table_.requireField("MEMO"))), s.memoFont, width);
        if (lines.isEmpty()) return;
        job_.setFont(printFont(s.memoFont));
        const double lh = job_.lineHeight();
        const double ld = job_.lineDescent();
        const double sl = sectionLeft(), sr = sectionRight();
        const double centre = sl + (sr - sl) * 0.5;
        qsizetype i = 0;
        while (i < lines.size()) {
            // Whole lines left on the page, for example trunc(2.0 / 0.2) = 10.
            auto fitting = qsizetype(std::trunc((sectionBottom() - y_) / lh));
            if (fitting <= 0) {
                job_.newPage();
                // The page's header and footer print through the same job, so the memo font is set
                // again after every page break.
                job_.setFont(printFont(s.memoFont));
                fitting = qsizetype(std::trunc((sectionBottom() - y_) / lh));
            }
            // A page too short for one line still takes one, so the memo ends.
            fitting = std::clamp<qsizetype>(fitting, 1, lines.size() - i);
            // Each page's part of the memo gets its own box, high enough for its lines plus one
            // descent.
            bandBox(s.style(ReportBand::Memo),
                    QRectF(QPointF(sl - kBandOverhang, y_),
                           QPointF(sr + kBandOverhang, ld + fitting * lh + y_)));
            for (qsizetype k = 0; k < fitting; ++k, ++i) {
                // The baseline sits a line height below y_, so each line's text stays within its
                // slot.
                const double baseline = y_ + lh;
                switch (s.memoAlignment) {
                    case MemoAlignment::Left:
                        job_.printAt(sl, baseline, lines[i]);
                        break;
                    case MemoAlignment::Right:
                        job_.printRightAt(sr, baseline, lines[i]);
                        break;
                    case MemoAlignment::Centred:
                        job_.printCentreAt(centre, baseline, lines[i]);
                        break;
                }
                y_ += lh;
            }
            // The descent keeps the next band clear of the last line's descenders.
            y_ += ld;
            // Lines remain only when the page filled up, so the memo carries on at the top of a
            // new page.
            if (i < lines.size()) {
                job_.newPage();
                job_.setFont(printFont(s.memoFont));
            }
        }
    }

    void shade(const BandStyle& style, const QRectF& box) {
        // A zero shade draws nothing, leaving the pen and brush as they were.
        if (style.shadePercent <= 0) return;
        const QColor colour = style.shade();
        PrintPen none;
        none.style = Qt::NoPen;
        job_.setPen(none);
        job_.setBrush({colour, Qt::SolidPattern});
        // The fill starts 0.01 in from the top left, inside the box.
        job_.drawRect(QRectF(box.topLeft() + QPointF(0.01, 0.01), box.bottomRight()));
        // The brush is reset so later rectangles are not filled.
        job_.setBrush(PrintBrush{});
    }

    void outline(const BandStyle& style, const QRectF& box) {
        const int w = style.lineWidth;
        // From width 2 on the line lies inside the band, w device pixels in.
        const double insetX = w >= 2 ? w / options_.deviceDpiX : 0.0;
        const double insetY = w >= 2 ? w / options_.deviceDpiY : 0.0;
        // For example, width 3 at 1200 dpi pulls each edge 0.0025 in inward; width 1 or 0 lies on
        // the box edge.
        const double x1 = box.left() + insetX, x2 = box.right() - insetX;
        const double y1 = box.top() + insetY, y2 = box.bottom() - insetY;
        PrintPen pen;
        // The width counts device pixels, not inches.
        pen.unit = PenUnit::DevicePixels;
        pen.width = w;
        job_.setPen(pen);
        if (style.outlineTop) job_.drawLine(x1, y1, x2, y1);
        if (style.outlineRight) job_.drawLine(x2, y1, x2, y2);
        if (style.outlineBottom) job_.drawLine(x1, y2, x2, y2);
        if (style.outlineLeft) job_.drawLine(x1, y1, x1, y2);
    }

    void bandBox(const BandStyle& style, const QRectF& box) {
        shade(style, box);
        outline(style, box);
    }

    PrintJob& job_;
    const ReportSettings& settings_;
    xbase::Table& table_;
    ReportRunOptions options_;
    AddressRecordSource source_;
    PrintingHost header_, detail_, footer_;
    // Band heights in inches from the settings.
    double headerHeight_ = 0, detailHeight_ = 0, footerHeight_ = 0;
    double left_ = 0;  // where band objects are placed from
    double y_ = 0;     // the top of the next band on the page
};

}  // namespace

ReportRunResult printUserReport(PrintJob& job, const ReportLayout& layout, xbase::Table& table,
                                const ReportRunOptions& options, const std::function<bool()>& stop,
                                const std::function<void()>& afterRecord) {
    ReportPageLoop loop(job, layout, table, options);
    return loop.run(stop, afterRecord);
}

}  // namespace vm
