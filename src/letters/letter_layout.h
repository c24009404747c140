#pragma once
// A letter laid out on its page at printing resolution, page by page, and
// recorded onto a print job: the text, its fonts and colours, highlights
// and pictures where the layout puts them.

#include <QImage>
#include <memory>
#include <vector>

#include "letters/rtf_document.h"

class QTextDocument;

namespace vm {

class PrintJob;

class LetterLayout {
public:
    // Lays out a copy of the document on the text area of the page; the
    // document itself is left as it is.
    LetterLayout(const QTextDocument& document, const LetterPage& page);
    ~LetterLayout();
    LetterLayout(const LetterLayout&) = delete;
    LetterLayout& operator=(const LetterLayout&) = delete;

    int pageCount() const { return int(pages_.size()); }
    // Draws page `index` (from 0) onto the job's current page, whose paper
    // is the letter's and whose origin is the paper's top-left corner.
    void recordPage(int index, PrintJob& job) const;

    // Layout units (dots) to the inch.
    static constexpr double kDotsPerInch = 1200.0;

private:
    struct LineRef {
        int block;  // block number in the document
        int line;   // line of that block's layout
    };

    void recordLine(const LineRef& ref, double pageTop, PrintJob& job) const;

    std::unique_ptr<QTextDocument> document_;
    QImage device_;  // gives the layout its resolution
    LetterPage page_;
    double pageHeight_ = 0.0;  // of the text area, in dots
    std::vector<std::vector<LineRef>> pages_;
};

}  // namespace vm
