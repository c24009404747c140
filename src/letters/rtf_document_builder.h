#pragma once

#include <QTextCursor>

namespace vm {

struct RtfPicture;

// Builds the document paragraph by paragraph as the reader meets it. A
// paragraph's format is known only at its end (\par), so it is applied
// then; the block after a paragraph end is made only when something comes
// into it, so the \par that ends the last paragraph leaves no empty one.
class RtfDocumentBuilder {
public:
    // Empties the document.
    explicit RtfDocumentBuilder(QTextDocument& document);

    void insertText(const QString& text, const QTextCharFormat& format);
    void insertPicture(const RtfPicture& picture);
    // Ends the paragraph; `mark` is the formatting of its paragraph mark,
    // which gives an empty paragraph its height.
    void endParagraph(const QTextBlockFormat& format, const QTextCharFormat& mark);
    // \page: ends the paragraph when it holds anything; what follows begins
    // a new page. A \par straight after it makes no empty paragraph.
    void breakPage(const QTextBlockFormat& format, const QTextCharFormat& mark);
    // The end of the input: a paragraph that was begun gets its format.
    void finish(const QTextBlockFormat& format, const QTextCharFormat& mark);

private:
    void openParagraph();
    void applyFormat(QTextBlockFormat format, const QTextCharFormat& mark);

    QTextDocument& document_;
    QTextCursor cursor_;
    bool paragraphOpen_ = true;  // the document's first block is there already
    bool paragraphHasContent_ = false;
    bool nextOnNewPage_ = false;
    bool absorbEmptyParagraph_ = false;
    int pictures_ = 0;
};

}  // namespace vm
