#pragma once

// A print job records pages of drawing operations in inches; players put the
// recording on a printer, into a PDF file or onto an image for the preview.
//
//   vm::PrintJob job(vm::PaperSetup::standard(vm::PaperKind::Letter));
//   job.setTitle("Velmontra");
//   job.setMargins({0.5, 0.5, 0.5, 0.5});     // the section follows the margins
//   job.setFont({.family = "Arial", .pointSize = 9});
//   job.gotoFirstLine();
//   job.printAt(1.0, 1.0, "Name");            // inches from the page corner
//   job.printRightAt(job.section().right(), job.cursorY(), "Page 1");
//   job.clearTabs();
//   job.addTab({.position = 1.0, .width = 2.0});
//   job.printTabbedLine("Public, John\t555-0100");
//   if (job.linesLeft() == 0) job.newPage();
//   vm::writeJobPdf(job.recording(), "out.pdf");    // job_players.h
//
// All positions are inches from the page's top-left corner. The section (the
// page inside the margins unless set otherwise) gives the line cursor its
// left edge, its first line and its bottom: newLine() returns to the section's
// left edge, linesLeft() counts the lines that still fit above its bottom.
// The cursor's y is a baseline; its line's box runs from lineAscent() above
// it to lineDescent() below it, lineHeight() in all. Tab cells, their shading
// and rules fill that box.
//
// abort() may be called from anywhere (a Cancel button): the job then ignores
// every further operation, adds no pages and reports aborted().

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "print/print_tabs.h"
#include "print/print_types.h"
#include "print/recorded_page.h"

namespace vm {

class PrintJob {
public:
    explicit PrintJob(const PaperSetup& paper = PaperSetup{});

    // --- Job settings ---
    void setTitle(const QString& title) { job_.title = title; }
    QString title() const { return job_.title; }
    void setCopies(int copies);  // below 1 counts as 1
    int copies() const { return job_.copies; }
    // Paper and orientation; the section is reset to the margins.
    void setPaper(const PaperSetup& paper);
    const PaperSetup& paper() const { return job_.paper; }
    void setOrientation(PageOrientation orientation);
    double pageWidth() const { return job_.paper.pageWidth(); }
    double pageHeight() const { return job_.paper.pageHeight(); }

    // --- Margins and section ---
    // left, top, right, bottom in inches. Setting them resets the section.
    void setMargins(const QMarginsF& margins);
    const QMarginsF& margins() const { return margins_; }
    // The section back to the page inside the margins.
    void resetSection();
    void setSection(const QRectF& section);
    const QRectF& section() const { return section_; }

    // --- Drawing state ---
    void setFont(const PrintFont& font);
    const PrintFont& font() const { return font_; }
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setPen(const PrintPen& pen) { pen_ = pen; }
    const PrintPen& pen() const { return pen_; }
    void setBrush(const PrintBrush& brush) { brush_ = brush; }
    const PrintBrush& brush() const { return brush_; }

    // --- Lines and the cursor ---
    // Line height follows the font unless fixed.
    void setLineHeight(double inches);  // fixed; 0 or less follows the font again
    void setLinesPerInch(double lines);
    double lineHeight() const;
    double lineAscent() const;   // baseline to the line's top
    double lineDescent() const;  // baseline to the line's bottom
    double cursorX() const { return cursorX_; }
    double cursorY() const { return cursorY_; }
    void setCursor(double x, double baselineY);
    void gotoFirstLine();  // left edge of the section, baseline of its first line
    void newLine();        // next line, back at the section's left edge
    // Lines, the cursor's own included, that fit between the cursor and the
    // section's bottom.
    int linesLeft() const;
    int lineNumber() const { return lineNumber_; }

    // --- Text ---
    // At the cursor, moving the cursor past the text.
    void print(const QString& text);
    void printLine(const QString& text);  // print, then newLine()
    // At a position; the cursor does not move.
    void printAt(double x, double y, const QString& text, HAlign align = HAlign::Left,
                 VAnchor anchor = VAnchor::Baseline);
    void printCentreAt(double x, double y, const QString& text);
    void printRightAt(double x, double y, const QString& text);
    // Text that shows only inside clip (page rectangle, inches).
    void printClipped(double x, double y, const QString& text, const QRectF& clip,
                      HAlign align = HAlign::Left);
    double textWidth(const QString& text) const;  // inches, current font
    double textHeight() const;                    // ascent + descent, current font

    // --- Tabs ---
    void clearTabs();
    void addTab(const PrintTab& tab);
    // A stop right after the last one, or at the section's left edge.
    void addTabAfter(double width, TabJustify justify = TabJustify::Left, double margin = 0.02,
                     unsigned boxes = BoxNone, int shadePercent = 0);
    void setTabs(const PrintTabs& tabs);
    const PrintTabs& tabs() const { return tabs_; }
    void saveTabs();
    void restoreTabs();  // nothing happens when none are saved
    // Moves the cursor into the next tab cell (x = its text start); false
    // when no stop is left on the line.
    bool tab();
    int currentTab() const { return tabIndex_; }  // -1 before the first
    // Next cell: shade and rules for the current line, then the text,
    // justified inside the cell's margins.
    void printTab(const QString& text);
    // Fields separated by '\t' into successive cells, then newLine().
    void printTabbedLine(const QString& line);

    // --- Shapes (inches, current pen and brush) ---
    void drawLine(double x1, double y1, double x2, double y2);
    void drawRect(const QRectF& rect);
    void drawRoundRect(const QRectF& rect, double cornerWidth, double cornerHeight);
    void drawEllipse(const QRectF& rect);
    // Fill only, in grey of the given darkness (0..100 percent).
    void shadeRect(const QRectF& rect, int percent);
    void drawImage(const QRectF& rect, const QImage& image);
    // WMF or EMF bytes, drawn by the player of each device.
    void drawMetafile(const QRectF& rect, const QByteArray& data);

    // --- Pages ---
    void newPage();  // runs the new-page handler afterwards
    int pageNumber() const { return handedOut_ + static_cast<int>(job_.pages.size()); }
    // Hands each page to `sink` as soon as the next one starts (and the last
    // at finish()) instead of keeping it, so a long job's memory stays flat.
    // The recording then holds only the page being drawn; copies are the
    // sink's business.
    void setPageSink(std::function<void(const RecordedPage&)> sink);
    // Hands the last page to the sink; nothing happens without a sink.
    void finish();
    // Called after each newPage() (not for the first page): headers, footers.
    void setNewPageHandler(std::function<void(PrintJob&)> handler);
    // Called at every page start so a status window can let events run.
    void setYieldHandler(std::function<void()> handler);

    // --- Status ---
    // %p is the page number, %0..%9 the status lines, %% a percent sign.
    void setStatusFormat(const QString& format);
    QString statusFormat() const { return statusFormat_; }
    void addStatusLine(const QString& line);
    void setStatusLine(int index, const QString& line);
    QString statusText() const;
    // Called with statusText() whenever it changes.
    void setStatusHandler(std::function<void(const QString&)> handler);

    // --- Abort ---
    void abort();
    bool aborted() const { return job_.aborted; }

    // --- The recording ---
    const RecordedJob& recording() const { return job_; }
    const RecordedPage& page(int number) const;  // 1-based

private:
    void record(DrawOp op);
    void startPage();
    void notifyStatus();

    RecordedJob job_;
    std::function<void(const RecordedPage&)> sink_;
    int handedOut_ = 0;  // pages given to the sink
    QMarginsF margins_{0.5, 0.5, 0.5, 0.5};
    QRectF section_;
    PrintFont font_;
    PrintPen pen_;
    PrintBrush brush_;
    double fixedLineHeight_ = 0.0;
    double cursorX_ = 0.0;
    double cursorY_ = 0.0;
    int lineNumber_ = 0;
    PrintTabs tabs_;
    std::vector<PrintTabs> savedTabs_;
    int tabIndex_ = -1;
    QString statusFormat_;
    std::vector<QString> statusLines_;
    std::function<void(PrintJob&)> onNewPage_;
    std::function<void()> onYield_;
    std::function<void(const QString&)> onStatus_;
};

}  // namespace vm
