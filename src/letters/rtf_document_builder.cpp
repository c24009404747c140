/*
 * Builds a QTextDocument paragraph by paragraph through one cursor. Four flags carry the state
 * between calls: whether a block is open, whether it has content, whether the next applied format
 * must start a new page, and whether the next endParagraph is to be swallowed. Text and pictures
 * open a block on demand. endParagraph and finish apply the block format, and breakPage marks the
 * page break that the next applied format carries.
 */
#include "rtf_document_builder.h"

#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "rtf_picture_reader.h"

namespace vm {

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document)
    : document_(document), cursor_(&document) {
    // After clear() the cursor is made anew on the emptied document, so it sits in its single
    // first block, which paragraphOpen_ starts out counting as open.
    document_.clear();
    cursor_ = QTextCursor(&document_);
}

void RtfDocumentBuilder::insertText(const QString& text, const QTextCharFormat& format) {
    if (text.isEmpty()) return;
    openParagraph();
    cursor_.insertText(text, format);
    paragraphHasContent_ = true;
    absorbEmptyParagraph_ = false;
}

void RtfDocumentBuilder::insertPicture(const RtfPicture& picture) {
    openParagraph();
    // Numbered from 1 and unique within this builder; the resource URL is what ties the image
    // format to its bytes.
    const QString name = QStringLiteral("rtf-picture-%1").arg(++pictures_);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), picture.data);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(picture.size.width());
    format.setHeight(picture.size.height());
    cursor_.insertImage(format);
    paragraphHasContent_ = true;
    absorbEmptyParagraph_ = false;
}

void RtfDocumentBuilder::endParagraph(const QTextBlockFormat& format, const QTextCharFormat& mark) {
    // Set by breakPage: the first \par after a \page is swallowed, so "\page\par" leaves no empty
    // paragraph.
    if (absorbEmptyParagraph_) {
        absorbEmptyParagraph_ = false;
        return;
    }
    // Opening first makes an empty \par still produce a block of its own, which the mark format
    // gives its height.
    openParagraph();
    applyFormat(format, mark);
    paragraphOpen_ = false;
}

void RtfDocumentBuilder::breakPage(const QTextBlockFormat& format, const QTextCharFormat& mark) {
    // A page break on an empty paragraph leaves it open, so whatever comes next fills it and gets
    // the break before it.
    if (paragraphOpen_ && paragraphHasContent_) {
        applyFormat(format, mark);
        paragraphOpen_ = false;
    }
    nextOnNewPage_ = true;
    absorbEmptyParagraph_ = true;
}

void RtfDocumentBuilder::finish(const QTextBlockFormat& format, const QTextCharFormat& mark) {
    if (paragraphOpen_) applyFormat(format, mark);
}

void RtfDocumentBuilder::openParagraph() {
    if (paragraphOpen_) return;
    cursor_.insertBlock();
    paragraphOpen_ = true;
    paragraphHasContent_ = false;
}

void RtfDocumentBuilder::applyFormat(QTextBlockFormat format, const QTextCharFormat& mark) {
    if (nextOnNewPage_) {
        // The break is OR'ed into the existing policy and used once: only the next block to get
        // its format begins a new page.
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        nextOnNewPage_ = false;
    }
    cursor_.setBlockFormat(format);
    // Only an empty block takes the mark's character format; a block with text already has its own
    // formats.
    if (!paragraphHasContent_) cursor_.setBlockCharFormat(mark);
}

}  // namespace vm
