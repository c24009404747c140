#pragma once
// What the Paragraph Settings dialog edits, in twips, read from and
// applied to the paragraphs of a letter.

class QTextBlockFormat;
class QTextCursor;

namespace vm {

struct ParagraphSettings {
    int leftIndent = 0;
    int rightIndent = 0;
    // The first line's indent from the left indent; with `firstSameAsLeft`
    // the first line starts at the left indent and this is not used.
    int firstIndent = 0;
    bool firstSameAsLeft = true;
    int spaceBefore = 0;
    int spaceAfter = 0;
    // The least height of a line; 0 for the height its font gives.
    int lineHeight = 0;

    bool operator==(const ParagraphSettings&) const = default;

    static ParagraphSettings of(const QTextBlockFormat& format);
};

// Applies to every paragraph the cursor touches the settings that differ
// between `before` (what the dialog showed) and `after` (what it gives),
// so what the user left alone stays as each paragraph has it, as one step
// to undo.
void applyParagraphSettings(QTextCursor& cursor, const ParagraphSettings& before,
                            const ParagraphSettings& after);

}  // namespace vm
