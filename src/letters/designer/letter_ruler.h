#pragma once
// The letter designer's ruler: the paper in inches from its left edge,
// without numbers, the margins shaded, and the indents of the paragraph at
// the caret marked.

#include <QWidget>

#include "letters/designer/paragraph_settings.h"
#include "letters/rtf_document.h"

namespace vm {

class TLetterRuler : public QWidget {
    Q_OBJECT
public:
    explicit TLetterRuler(QWidget* parent = nullptr);

    void setPage(const LetterPage& page);
    const LetterPage& page() const { return page_; }
    void setParagraph(const ParagraphSettings& paragraph);
    const ParagraphSettings& paragraph() const { return paragraph_; }
    // Where the left edge of the text area (the left margin) is, in the
    // ruler's pixels; it moves as the editor scrolls sideways.
    void setTextOrigin(int x);
    int textOrigin() const { return origin_; }

    // The ruler's x of a point `twips` to the right of the paper's left edge.
    int xOfTwips(int twips) const;
    // Where the marks of the first line, the left indent and the right
    // indent are.
    int firstIndentX() const;
    int leftIndentX() const;
    int rightIndentX() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintTicks(QPainter& painter) const;
    void paintIndents(QPainter& painter) const;

    LetterPage page_;
    ParagraphSettings paragraph_;
    int origin_ = 0;
};

}  // namespace vm
