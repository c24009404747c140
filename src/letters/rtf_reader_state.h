#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>
#include <array>
#include <vector>

#include "rtf_control_words.h"
#include "rtf_document.h"

namespace vm {

class RtfColorTable;
class RtfFontTable;

// Where the text of a group goes.
enum class RtfDestination {
    Body,        // the letter's text
    FontTable,   // font names
    ColorTable,  // colour entries
    Picture,     // the hex digits of a \pict
    Object,      // an object or shape: only its \result shows
    Skip,        // nothing of it is read
};

// Character formatting as RTF states it; lengths as written (half points).
struct RtfCharState {
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int foreground = 0;  // colour table indexes; 0 is automatic
    int background = 0;

    // Applies a character word; false when `word` is not one.
    bool apply(RtfWord word, int param, bool hasParam);
    QTextCharFormat format(const RtfFontTable& fonts, const RtfColorTable& colors,
                           int defaultFont) const;
};

struct RtfTabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

// Paragraph formatting as RTF states it, in twips.
struct RtfParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;  // \sl: > 0 at least, < 0 exactly, with \slmult1 in 240ths of a line
    bool lineMultiple = false;
    bool pageBreakBefore = false;
    std::vector<RtfTabStop> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;

    // Applies a paragraph word; false when `word` is not one.
    bool apply(RtfWord word, int param, bool hasParam);
    QTextBlockFormat format() const;
};

struct RtfGroupState {
    RtfDestination destination = RtfDestination::Body;
    RtfCharState chars;
    RtfParagraphState paragraph;
    int unicodeSkip = 1;  // \ucN: bytes that stand in for each \u character
};

// The groups open at a point of the input, innermost last. Groups nested
// deeper than the bound are counted but share the innermost state, so
// damaged input cannot make the stack grow without end.
class RtfGroupStack {
public:
    RtfGroupStack() : states_(1) {}

    RtfGroupState& current() { return states_.back(); }
    const RtfGroupState& current() const { return states_.back(); }
    void push();
    // Ends the innermost group and returns the destination it had; false
    // when no group is open.
    bool pop(RtfDestination* ended);
    int depth() const { return static_cast<int>(states_.size()) - 1 + overflow_; }

private:
    std::vector<RtfGroupState> states_;
    int overflow_ = 0;
};

// The page as the document and its first section state it. Values out of
// range are ignored; margins that leave no room for text fall back to
// RTF's defaults.
class RtfPageReader {
public:
    // Applies a page word; false when `word` is not one.
    bool apply(RtfWord word, int param, bool hasParam);
    LetterPage page() const;

private:
    enum Field { Width, Height, Left, Right, Top, Bottom, FieldCount };
    void set(Field field, int value, bool fromSection);

    LetterPage page_ = LetterPage::rtfDefault();
    std::array<bool, FieldCount> fromDocument_{};
};

}  // namespace vm
