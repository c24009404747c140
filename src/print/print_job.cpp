#include "print/print_job.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "print/text_metrics.h"

namespace vm {

namespace {

// Lines that land a hair short of a whole number through rounding still count.
constexpr double kLineSlack = 1e-6;

QColor shadeColour(int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    const int level = qRound(255.0 * (100 - clamped) / 100.0);
    return QColor(level, level, level);
}

}  // namespace

std::vector<QString> RecordedPage::texts() const {
    std::vector<QString> result;
    for (const DrawOp& op : ops) {
        if (const auto* text = std::get_if<TextOp>(&op)) result.push_back(text->text);
    }
    return result;
}

PrintJob::PrintJob(const PaperSetup& paper) {
    job_.paper = paper;
    resetSection();
    job_.pages.emplace_back();
    gotoFirstLine();
}

void PrintJob::setCopies(int copies) {
    job_.copies = std::max(1, copies);
}

void PrintJob::setPaper(const PaperSetup& paper) {
    job_.paper = paper;
    resetSection();
}

void PrintJob::setOrientation(PageOrientation orientation) {
    job_.paper.orientation = orientation;
    resetSection();
}

void PrintJob::setMargins(const QMarginsF& margins) {
    margins_ = margins;
    resetSection();
}

void PrintJob::resetSection() {
    section_ = QRectF(QPointF(margins_.left(), margins_.top()),
                      QPointF(pageWidth() - margins_.right(), pageHeight() - margins_.bottom()));
}

void PrintJob::setSection(const QRectF& section) {
    section_ = section.normalized();
}

void PrintJob::setFont(const PrintFont& font) {
    font_ = font;
    font_.rotation = ((font.rotation % 360) + 360) % 360;
}

void PrintJob::setBold(bool on) {
    font_.bold = on;
}
void PrintJob::setItalic(bool on) {
    font_.italic = on;
}
void PrintJob::setUnderline(bool on) {
    font_.underline = on;
}

void PrintJob::setLineHeight(double inches) {
    fixedLineHeight_ = std::max(0.0, inches);
}

void PrintJob::setLinesPerInch(double lines) {
    setLineHeight(lines > 0 ? 1.0 / lines : 0.0);
}

double PrintJob::lineHeight() const {
    return fixedLineHeight_ > 0 ? fixedLineHeight_ : text_metrics::lineSpacing(font_);
}

double PrintJob::lineDescent() const {
    return text_metrics::descent(font_);
}

double PrintJob::lineAscent() const {
    return lineHeight() - lineDescent();
}

void PrintJob::setCursor(double x, double baselineY) {
    cursorX_ = x;
    cursorY_ = baselineY;
    tabIndex_ = -1;
}

void PrintJob::gotoFirstLine() {
    cursorX_ = section_.left();
    cursorY_ = section_.top() + lineAscent();
    lineNumber_ = 1;
    tabIndex_ = -1;
}

void PrintJob::newLine() {
    cursorX_ = section_.left();
    cursorY_ += lineHeight();
    ++lineNumber_;
    tabIndex_ = -1;
}

int PrintJob::linesLeft() const {
    const double height = lineHeight();
    if (height <= 0) return 0;
    const double lineTop = cursorY_ - lineAscent();
    const double lines = std::floor((section_.bottom() - lineTop) / height + kLineSlack);
    return std::max(0, static_cast<int>(lines));
}

void PrintJob::print(const QString& text) {
    printAt(cursorX_, cursorY_, text);
    cursorX_ += textWidth(text);
}

void PrintJob::printLine(const QString& text) {
    print(text);
    newLine();
}

void PrintJob::printAt(double x, double y, const QString& text, HAlign align, VAnchor anchor) {
    record(TextOp{QPointF(x, y), text, font_, align, anchor, std::nullopt});
}

void PrintJob::printCentreAt(double x, double y, const QString& text) {
    printAt(x, y, text, HAlign::Centre);
}

void PrintJob::printRightAt(double x, double y, const QString& text) {
    printAt(x, y, text, HAlign::Right);
}

void PrintJob::printClipped(double x, double y, const QString& text, const QRectF& clip,
                            HAlign align) {
    record(TextOp{QPointF(x, y), text, font_, align, VAnchor::Baseline, clip.normalized()});
}

double PrintJob::textWidth(const QString& text) const {
    return text_metrics::width(font_, text);
}

double PrintJob::textHeight() const {
    return text_metrics::height(font_);
}

void PrintJob::clearTabs() {
    tabs_.clear();
    tabIndex_ = -1;
}

void PrintJob::addTab(const PrintTab& tab) {
    tabs_.add(tab);
}

void PrintJob::addTabAfter(double width, TabJustify justify, double margin, unsigned boxes,
                           int shadePercent) {
    const double position = tabs_.empty()
                                ? section_.left()
                                : tabs_.stops().back().position + tabs_.stops().back().width;
    tabs_.add(PrintTab{position, width, justify, margin, boxes, shadePercent});
}

void PrintJob::setTabs(const PrintTabs& tabs) {
    tabs_ = tabs;
    tabIndex_ = -1;
}

void PrintJob::saveTabs() {
    savedTabs_.push_back(tabs_);
}

void PrintJob::restoreTabs() {
    if (savedTabs_.empty()) return;
    setTabs(savedTabs_.back());
    savedTabs_.pop_back();
}

bool PrintJob::tab() {
    if (tabIndex_ + 1 >= tabs_.count()) return false;
    ++tabIndex_;
    const PrintTab& stop = tabs_.at(tabIndex_);
    switch (stop.justify) {
        case TabJustify::Left:
            cursorX_ = stop.position + stop.margin;
            break;
        case TabJustify::Centre:
            cursorX_ = stop.position + stop.width / 2.0;
            break;
        case TabJustify::Right:
            cursorX_ = stop.position + stop.width - stop.margin;
            break;
    }
    return true;
}

void PrintJob::printTab(const QString& text) {
    if (!tab()) {
        // Past the last stop the text simply follows on the line.
        print(text);
        return;
    }
    const PrintTab& stop = tabs_.at(tabIndex_);
    const QRectF cell(stop.position, cursorY_ - lineAscent(), stop.width, lineHeight());
    if (stop.shadePercent > 0) shadeRect(cell, stop.shadePercent);
    if (stop.boxes & BoxTop) drawLine(cell.left(), cell.top(), cell.right(), cell.top());
    if (stop.boxes & BoxBottom) drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    if (stop.boxes & BoxLeft) drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
    if (stop.boxes & BoxRight) drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    if (!text.isEmpty()) {
        const HAlign align = stop.justify == TabJustify::Left     ? HAlign::Left
                             : stop.justify == TabJustify::Centre ? HAlign::Centre
                                                                  : HAlign::Right;
        printAt(cursorX_, cursorY_, text, align);
    }
    cursorX_ = cell.right();
}

void PrintJob::printTabbedLine(const QString& line) {
    tabIndex_ = -1;
    for (const QString& field : line.split(QLatin1Char('\t'))) printTab(field);
    newLine();
}

void PrintJob::drawLine(double x1, double y1, double x2, double y2) {
    record(LineOp{QPointF(x1, y1), QPointF(x2, y2), pen_});
}

void PrintJob::drawRect(const QRectF& rect) {
    record(ShapeOp{ShapeKind::Rectangle, rect.normalized(), pen_, pen_.style != Qt::NoPen, brush_,
                   QSizeF()});
}

void PrintJob::drawRoundRect(const QRectF& rect, double cornerWidth, double cornerHeight) {
    record(ShapeOp{ShapeKind::RoundRectangle, rect.normalized(), pen_, pen_.style != Qt::NoPen,
                   brush_, QSizeF(cornerWidth, cornerHeight)});
}

void PrintJob::drawEllipse(const QRectF& rect) {
    record(ShapeOp{ShapeKind::Ellipse, rect.normalized(), pen_, pen_.style != Qt::NoPen, brush_,
                   QSizeF()});
}

void PrintJob::shadeRect(const QRectF& rect, int percent) {
    record(ShapeOp{ShapeKind::Rectangle, rect.normalized(), pen_, false,
                   PrintBrush{shadeColour(percent), Qt::SolidPattern}, QSizeF()});
}

void PrintJob::drawImage(const QRectF& rect, const QImage& image) {
    if (image.isNull()) return;
    record(ImageOp{rect.normalized(), image});
}

void PrintJob::drawMetafile(const QRectF& rect, const QByteArray& data) {
    if (data.isEmpty()) return;
    record(MetafileOp{rect.normalized(), data});
}

void PrintJob::newPage() {
    if (job_.aborted) return;
    startPage();
    if (job_.aborted) return;
    gotoFirstLine();
    if (onNewPage_) onNewPage_(*this);
}

void PrintJob::startPage() {
    // Let a Cancel button be seen before the page is committed.
    if (onYield_) onYield_();
    if (job_.aborted) return;
    if (sink_) {
        sink_(job_.pages.back());
        ++handedOut_;
        job_.pages.back().ops.clear();
    } else {
        job_.pages.emplace_back();
    }
    notifyStatus();
}

void PrintJob::setPageSink(std::function<void(const RecordedPage&)> sink) {
    sink_ = std::move(sink);
}

void PrintJob::finish() {
    if (!sink_ || job_.aborted) return;
    sink_(job_.pages.back());
    ++handedOut_;
    job_.pages.clear();  // nothing more is drawn
    sink_ = nullptr;
}

void PrintJob::setNewPageHandler(std::function<void(PrintJob&)> handler) {
    onNewPage_ = std::move(handler);
}

void PrintJob::setYieldHandler(std::function<void()> handler) {
    onYield_ = std::move(handler);
}

void PrintJob::setStatusFormat(const QString& format) {
    statusFormat_ = format;
    notifyStatus();
}

void PrintJob::addStatusLine(const QString& line) {
    statusLines_.push_back(line);
    notifyStatus();
}

void PrintJob::setStatusLine(int index, const QString& line) {
    if (index < 0 || index > 9) return;
    if (statusLines_.size() <= static_cast<size_t>(index)) statusLines_.resize(index + 1);
    statusLines_[static_cast<size_t>(index)] = line;
    notifyStatus();
}

QString PrintJob::statusText() const {
    QString text;
    for (qsizetype i = 0; i < statusFormat_.size(); ++i) {
        const QChar c = statusFormat_.at(i);
        if (c != QLatin1Char('%') || i + 1 >= statusFormat_.size()) {
            text += c;
            continue;
        }
        const QChar code = statusFormat_.at(i + 1);
        if (code == QLatin1Char('p')) {
            text += QString::number(pageNumber());
        } else if (code == QLatin1Char('%')) {
            text += QLatin1Char('%');
        } else if (code.isDigit()) {
            const size_t index = static_cast<size_t>(code.digitValue());
            if (index < statusLines_.size()) text += statusLines_[index];
        } else {
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

void PrintJob::setStatusHandler(std::function<void(const QString&)> handler) {
    onStatus_ = std::move(handler);
}

void PrintJob::notifyStatus() {
    if (onStatus_) onStatus_(statusText());
}

void PrintJob::abort() {
    job_.aborted = true;
}

const RecordedPage& PrintJob::page(int number) const {
    return job_.pages.at(static_cast<size_t>(number - 1 - handedOut_));
}

void PrintJob::record(DrawOp op) {
    if (job_.aborted || job_.pages.empty()) return;
    job_.pages.back().ops.push_back(std::move(op));
}

}  // namespace vm
