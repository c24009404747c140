/*
 * Turns RTF control words into reader state: character and paragraph formatting for each group,
 * the stack of open groups, and the page size and margins. Each apply returns false for a word
 * outside its kind, so a caller can offer one word to each state in turn. Pushing a group copies
 * the innermost state, so formatting set inside a group is dropped again when the group closes.
 * Page words are gathered as they come, and page() checks the margins only once all have been
 * read.
 */
#include "rtf_reader_state.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <algorithm>

#include "rtf_tables.h"

namespace vm {
namespace {

// Bounds the stored groups; deeper groups are only counted in overflow_.
constexpr int kMaxDepth = 256;
// Tab stops beyond this many in one paragraph are dropped.
constexpr std::size_t kMaxTabStops = 64;
// 22 inches: the largest page length word processors accept.
constexpr int kMaxLength = 31680;

// A bare word or any nonzero parameter turns a toggle on: \b gives true, \b0 false, \b2 true.
bool switchedOn(int param, bool hasParam) {
    return !hasParam || param != 0;
}

// Clamps a twips length to [low, 31680]; indents may be negative, spacing passes low = 0. For
// example, \sb-100 becomes 0 and \li40000 becomes 31680.
int length(int param, int low = -kMaxLength) {
    return std::clamp(param, low, kMaxLength);
}

}  // namespace

bool RtfCharState::apply(RtfWord word, int param, bool hasParam) {
    switch (word) {
        // \plain resets every character field, including font back to -1 and size back to 24 half
        // points.
        case RtfWord::Plain:
            *this = RtfCharState{};
            return true;
        case RtfWord::Font:
            if (hasParam) font = param;
            return true;
        // A bare \fs restores 12 points; a parameter out of range, such as \fs1 or \fs5000, keeps
        // the previous size.
        case RtfWord::FontSize:
            if (!hasParam)
                halfPoints = 24;
            else if (param >= 2 && param <= 3276)
                halfPoints = param;  // 1 to 1638 points
            return true;
        case RtfWord::Bold:
            bold = switchedOn(param, hasParam);
            return true;
        case RtfWord::Italic:
            italic = switchedOn(param, hasParam);
            return true;
        case RtfWord::Underline:
            underline = switchedOn(param, hasParam);
            return true;
        case RtfWord::UnderlineNone:
            underline = false;
            return true;
        case RtfWord::Strike:
            strike = switchedOn(param, hasParam);
            return true;
        case RtfWord::Hidden:
            hidden = switchedOn(param, hasParam);
            return true;
        case RtfWord::Superscript:
            vertical = switchedOn(param, hasParam) ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignNormal;
            return true;
        case RtfWord::Subscript:
            vertical = switchedOn(param, hasParam) ? QTextCharFormat::AlignSubScript
                                                   : QTextCharFormat::AlignNormal;
            return true;
        case RtfWord::NoSuperSub:
            vertical = QTextCharFormat::AlignNormal;
            return true;
        // A negative index or a bare word selects index 0, the automatic colour.
        case RtfWord::ColorForeground:
            foreground = hasParam ? std::max(param, 0) : 0;
            return true;
        case RtfWord::ColorBackground:
            background = hasParam ? std::max(param, 0) : 0;
            return true;
        default:
            return false;
    }
}

QTextCharFormat RtfCharState::format(const RtfFontTable& fonts, const RtfColorTable& colors,
                                     int defaultFont) const {
    QTextCharFormat format;
    // Font -1 falls back to defaultFont; a missing entry or an empty name leaves the family unset.
    const RtfFont* entry = fonts.find(font >= 0 ? font : defaultFont);
    if (entry && !entry->name.isEmpty()) format.setFontFamilies(QStringList{entry->name});
    // Half points to points: \fs21 gives 10.5 pt.
    format.setFontPointSize(halfPoints / 2.0);
    if (bold) format.setFontWeight(QFont::Bold);
    if (italic) format.setFontItalic(true);
    if (underline) format.setFontUnderline(true);
    if (strike) format.setFontStrikeOut(true);
    if (vertical != QTextCharFormat::AlignNormal) format.setVerticalAlignment(vertical);
    if (const QColor color = colors.color(foreground); color.isValid()) format.setForeground(color);
    if (const QColor color = colors.color(background); color.isValid()) format.setBackground(color);
    return format;
}

bool RtfParagraphState::apply(RtfWord word, int param, bool hasParam) {
    // A word with no parameter counts as 0, so a bare \li sets the indent back to 0.
    const int value = hasParam ? param : 0;
    switch (word) {
        // \pard also clears the tab stops and the pending tab type.
        case RtfWord::Pard:
            *this = RtfParagraphState{};
            return true;
        case RtfWord::AlignLeft:
            alignment = Qt::AlignLeft;
            return true;
        case RtfWord::AlignRight:
            alignment = Qt::AlignRight;
            return true;
        case RtfWord::AlignCenter:
            alignment = Qt::AlignHCenter;
            return true;
        case RtfWord::AlignJustify:
            alignment = Qt::AlignJustify;
            return true;
        case RtfWord::LeftIndent:
            leftIndent = length(value);
            return true;
        case RtfWord::RightIndent:
            rightIndent = length(value);
            return true;
        case RtfWord::FirstIndent:
            firstIndent = length(value);
            return true;
        case RtfWord::SpaceBefore:
            spaceBefore = length(value, 0);
            return true;
        case RtfWord::SpaceAfter:
            spaceAfter = length(value, 0);
            return true;
        case RtfWord::LineSpacing:
            lineSpacing = length(value);
            return true;
        case RtfWord::LineMultiple:
            lineMultiple = switchedOn(param, hasParam);
            return true;
        case RtfWord::PageBreakBefore:
            pageBreakBefore = switchedOn(param, hasParam);
            return true;
        // The tab type words only mark the type for the next \tx, which then resets it to left.
        case RtfWord::TabRight:
            nextTabType = QTextOption::RightTab;
            return true;
        case RtfWord::TabCenter:
            nextTabType = QTextOption::CenterTab;
            return true;
        case RtfWord::TabDecimal:
            nextTabType = QTextOption::DelimiterTab;
            return true;
        case RtfWord::TabBar:
            nextTabType = QTextOption::LeftTab;
            return true;  // bar tabs are not kept
        case RtfWord::TabPosition:
            // A bare \tx, or one past the limit, adds no stop but still clears the pending type.
            if (hasParam && tabs.size() < kMaxTabStops)
                tabs.push_back({length(value, 0), nextTabType});
            nextTabType = QTextOption::LeftTab;
            return true;
        default:
            return false;
    }
}

// Zero lengths are left unset so that the block format keeps its own defaults.
QTextBlockFormat RtfParagraphState::format() const {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    if (leftIndent != 0) format.setLeftMargin(documentUnitsFromTwips(leftIndent));
    if (rightIndent != 0) format.setRightMargin(documentUnitsFromTwips(rightIndent));
    if (firstIndent != 0) format.setTextIndent(documentUnitsFromTwips(firstIndent));
    if (spaceBefore != 0) format.setTopMargin(documentUnitsFromTwips(spaceBefore));
    if (spaceAfter != 0) format.setBottomMargin(documentUnitsFromTwips(spaceAfter));
    // \sl-360 gives a fixed line height of 360 twips; with \slmult1, \sl360 gives 360 / 2.4 = 150
    // percent proportional height; a positive \sl without \slmult gives a minimum height.
    if (lineSpacing < 0) {
        format.setLineHeight(documentUnitsFromTwips(-lineSpacing), QTextBlockFormat::FixedHeight);
    } else if (lineSpacing > 0 && lineMultiple) {
        format.setLineHeight(lineSpacing / 2.4, QTextBlockFormat::ProportionalHeight);
    } else if (lineSpacing > 0) {
        format.setLineHeight(documentUnitsFromTwips(lineSpacing), QTextBlockFormat::MinimumHeight);
    }
    if (pageBreakBefore) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!tabs.empty()) {
        QList<QTextOption::Tab> positions;
        for (const RtfTabStop& tab : tabs) {
            // Decimal tabs align on '.'; other tab types carry no delimiter.
            const QChar delimiter = tab.type == QTextOption::DelimiterTab ? QChar('.') : QChar();
            positions.append(
                QTextOption::Tab(documentUnitsFromTwips(tab.twips), tab.type, delimiter));
        }
        format.setTabPositions(positions);
    }
    return format;
}

void RtfGroupStack::push() {
    // size() - 1 is the number of stored groups; once it reaches 256, further pushes only raise
    // overflow_, and those groups share the innermost state, so changes made inside them are not
    // undone when they close.
    if (static_cast<int>(states_.size()) - 1 < kMaxDepth) {
        states_.push_back(states_.back());
    } else {
        ++overflow_;
    }
}

// Closes overflowed groups first, reporting the innermost destination without removing it. A size
// below 2 means only the outermost state remains, so an unmatched '}' returns false. `ended` must
// not be null.
bool RtfGroupStack::pop(RtfDestination* ended) {
    if (overflow_ > 0) {
        --overflow_;
        *ended = states_.back().destination;
        return true;
    }
    if (states_.size() < 2) return false;
    *ended = states_.back().destination;
    states_.pop_back();
    return true;
}

// Maps each page word to a field and flags the section forms; a word without a parameter is
// accepted but sets nothing.
bool RtfPageReader::apply(RtfWord word, int param, bool hasParam) {
    Field field = FieldCount;
    bool section = false;
    switch (word) {
        case RtfWord::PaperWidth:
            field = Width;
            break;
        case RtfWord::PaperHeight:
            field = Height;
            break;
        case RtfWord::MarginLeft:
            field = Left;
            break;
        case RtfWord::MarginRight:
            field = Right;
            break;
        case RtfWord::MarginTop:
            field = Top;
            break;
        case RtfWord::MarginBottom:
            field = Bottom;
            break;
        case RtfWord::SectionPaperWidth:
            // The comma operator sets both the field and the section flag.
            field = Width, section = true;
            break;
        case RtfWord::SectionPaperHeight:
            field = Height, section = true;
            break;
        case RtfWord::SectionMarginLeft:
            field = Left, section = true;
            break;
        case RtfWord::SectionMarginRight:
            field = Right, section = true;
            break;
        case RtfWord::SectionMarginTop:
            field = Top, section = true;
            break;
        case RtfWord::SectionMarginBottom:
            field = Bottom, section = true;
            break;
        default:
            return false;
    }
    if (hasParam) set(field, param, section);
    return true;
}

void RtfPageReader::set(Field field, int value, bool fromSection) {
    // A section value never replaces one the document set for the same field. A document value
    // replaces a section value that came earlier.
    if (fromSection && fromDocument_[field]) return;
    const bool paper = field == Width || field == Height;
    // Paper sizes must lie between 720 and 63360 twips, and margins between 0 and 31680; other
    // values, such as \paperw100, are ignored.
    if (paper ? value < 720 || value > 2 * kMaxLength : value < 0 || value > kMaxLength) return;
    if (!fromSection) fromDocument_[field] = true;
    // This array's order must match the order of the Field enum.
    int* const fields[] = {&page_.paperWidth,  &page_.paperHeight, &page_.marginLeft,
                           &page_.marginRight, &page_.marginTop,   &page_.marginBottom};
    *fields[field] = value;
}

// If the read margins leave no text area, all four margins take RTF's defaults. If even those
// leave none, as on a very small paper, all margins become 0.
LetterPage RtfPageReader::page() const {
    LetterPage page = page_;
    if (page.leavesTextArea()) return page;
    const LetterPage defaults = LetterPage::rtfDefault();
    page.marginLeft = defaults.marginLeft;
    page.marginRight = defaults.marginRight;
    page.marginTop = defaults.marginTop;
    page.marginBottom = defaults.marginBottom;
    if (!page.leavesTextArea())
        page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 0;
    return page;
}

}  // namespace vm
