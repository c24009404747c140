/*
 * Lays out a copy of a letter's document at the print resolution, splits its lines into pages, and
 * replays a page's lines into a PrintJob. The constructor clones the document, gives its layout a
 * 1×1 image of kDotsPerInch resolution, scales the horizontal indents to match, and sets the page
 * size to the paper less its margins, in dots. It then files every line, by block number and line
 * index, under the page its top falls on. recordPage draws the lines filed under one page, moved
 * inside the margins and up by that page's top, with every position converted to inches.
 */
#include "letters/letter_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "print/print_job.h"

namespace vm {

namespace {

// A font without a point size, such as one sized in pixels, prints at 12 points; weights from
// DemiBold up print bold, and a colour is set only when the format has a foreground brush.
PrintFont printFont(const QTextCharFormat& format) {
    const QFont font = format.font();
    PrintFont printed;
    printed.family = font.family();
    printed.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    printed.bold = font.weight() >= QFont::DemiBold;
    printed.italic = font.italic();
    printed.underline = font.underline();
    printed.strikeout = font.strikeOut();
    if (format.foreground().style() != Qt::NoBrush) printed.color = format.foreground().color();
    return printed;
}

// The text layout scales a paragraph's spacing above and below, its tab
// stops, line heights and pictures to the device it lays out for, but takes
// the left and right indents and the first-line indent as device dots. Those
// three are scaled here, so every length of the letter keeps its size.
void scaleHorizontalIndents(QTextDocument& document, double factor) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // Blocks without horizontal indents keep their format untouched.
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0) {
            continue;
        }
        // All three are multiplied by the same factor; with a factor of 3, a left indent of 50
        // document units becomes 150 dots.
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        format.setTextIndent(format.textIndent() * factor);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// The characters a justified line stretches, at which a new stretch of text starts.
bool isGap(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar::Nbsp;
}

}  // namespace

LetterLayout::LetterLayout(const QTextDocument& document, const LetterPage& page)
    : document_(document.clone()), device_(1, 1, QImage::Format_Mono), page_(page) {
    // Dots per metre from dots per inch, one inch being 0.0254 metres.
    const int dotsPerMeter = int(std::lround(kDotsPerInch / 0.0254));
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
    scaleHorizontalIndents(*document_, kDotsPerInch / documentUnitsPerInch());
    document_->documentLayout()->setPaintDevice(&device_);
    // No document margin, because the page margins are added in recordLine when lines are drawn.
    document_->setDocumentMargin(0);
    // At least one dot, so margins wider or higher than the paper still give a valid page size and
    // pageHeight_ is never zero when lines are divided by it.
    const double width = std::max(
        1.0, inchesFromTwips(page.paperWidth - page.marginLeft - page.marginRight) * kDotsPerInch);
    pageHeight_ = std::max(
        1.0, inchesFromTwips(page.paperHeight - page.marginTop - page.marginBottom) * kDotsPerInch);
    document_->setPageSize(QSizeF(width, pageHeight_));

    // The layout has put every line on a page of its own height: a line
    // belongs to the page its top lies on.
    pages_.resize(std::size_t(std::max(1, document_->pageCount())));
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // The line's top in the whole laid-out document; with pages 900 dots high, a line
            // whose top is at 1850 goes under page index 2.
            const double top = layout->position().y() + layout->lineAt(i).y();
            const auto page = std::size_t(std::max(0.0, std::floor(top / pageHeight_)));
            // A line can lie past the pages the layout reports, so pages_ grows to hold it.
            if (page >= pages_.size()) pages_.resize(page + 1);
            pages_[page].push_back({block.blockNumber(), i});
        }
    }
}

LetterLayout::~LetterLayout() = default;

void LetterLayout::recordPage(int index, PrintJob& job) const {
    // An index outside the pages draws nothing.
    if (index < 0 || index >= pageCount()) return;
    for (const LineRef& ref : pages_[std::size_t(index)]) recordLine(ref, index * pageHeight_, job);
}

// Draws one line: each format's stretch of it as text from where the layout
// puts its first character. Tabs, and spaces in a justified line, start new
// stretches, so every word stands where the layout has it.
void LetterLayout::recordLine(const LineRef& ref, double pageTop, PrintJob& job) const {
    const QTextBlock block = document_->findBlockByNumber(ref.block);
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout->lineAt(ref.line);
    const bool justified = block.blockFormat().alignment().testFlag(Qt::AlignJustify);
    // The block's place on this page in dots: the left and top margins plus the block's position
    // in the layout, less the top of the page.
    const QPointF origin(
        inchesFromTwips(page_.marginLeft) * kDotsPerInch + layout->position().x(),
        inchesFromTwips(page_.marginTop) * kDotsPerInch + layout->position().y() - pageTop);
    // PrintJob positions are in inches, so every dot value is divided by kDotsPerInch.
    const double baseline = (origin.y() + line.y() + line.ascent()) / kDotsPerInch;
    const double top = (origin.y() + line.y()) / kDotsPerInch;
    const double bottom = top + line.height() / kDotsPerInch;
    const auto xAt = [&](int position) {
        return (origin.x() + line.cursorToX(position)) / kDotsPerInch;
    };
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    const QString text = block.text();

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragment positions count from the document's start, so the block's position is taken off
        // before clipping the fragment to this line.
        const int from = std::max(lineStart, fragment.position() - block.position());
        const int to =
            std::min(lineEnd, fragment.position() - block.position() + fragment.length());
        if (from >= to) continue;
        const QTextCharFormat format = fragment.charFormat();
        // A background fills a rectangle from the x of the stretch's first character to that of
        // its end, as high as the whole line, with no outline.
        if (format.background().style() != Qt::NoBrush) {
            const QRectF area(QPointF(xAt(from), top), QPointF(xAt(to), bottom));
            job.setBrush({format.background().color(), Qt::SolidPattern});
            job.setPen({format.background().color(), 0, PenUnit::DevicePixels, Qt::NoPen});
            job.drawRect(area.normalized());
        }
        // An image is drawn as wide as the layout made its character, keeping its own aspect ratio
        // and standing on the baseline; an image not found, or of no width, is skipped.
        if (format.isImageFormat()) {
            const QImage image =
                document_
                    ->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                    .value<QImage>();
            const double width = xAt(to) - xAt(from);
            if (!image.isNull() && width > 0) {
                const double height = width * image.height() / image.width();
                job.drawImage(QRectF(xAt(from), baseline - height, width, height), image);
            }
            continue;
        }
        job.setFont(printFont(format));
        // Splits the stretch at tabs, and in a justified line also at gaps, and prints each piece
        // at the x the layout gives its first character; in justified "a b", "b" is printed at the
        // x of position 2, wherever the stretched gap ends.
        int run = from;
        while (run < to) {
            while (run < to && (text[run] == u'\t' || (justified && isGap(text[run])))) ++run;
            int end = run;
            while (end < to && text[end] != u'\t' && !(justified && isGap(text[end]))) ++end;
            QString piece = text.mid(run, end - run);
            while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
            piece.replace(QChar::LineSeparator, QString());
            if (!piece.isEmpty()) job.printAt(xAt(run), baseline, piece);
            run = end;
        }
    }
}

}  // namespace vm
