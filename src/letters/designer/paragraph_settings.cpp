/*
 * Reads a paragraph's block format into ParagraphSettings in twips and writes settings back to the
 * paragraphs a cursor spans. Reading converts each margin from document units; writing goes
 * through applyChanges, which sets only the fields that differ between before and after, so each
 * paragraph of a selection keeps its own value for every field the user left alone. Every
 * paragraph's change is made inside one edit block, so a single undo reverts them all.
 */
#include "letters/designer/paragraph_settings.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "letters/rtf_document.h"

namespace vm {

namespace {

// Only fixed and minimum heights carry a length; proportional and single spacing read as 0, the
// same as Auto in the dialog. A fixed height read here comes back as a minimum height if the user
// changes it.
int lineHeightOf(const QTextBlockFormat& format) {
    switch (format.lineHeightType()) {
        case QTextBlockFormat::FixedHeight:
        case QTextBlockFormat::MinimumHeight:
            return twipsFromDocumentUnits(format.lineHeight());
        default:
            return 0;  // the font's own, or a multiple of it
    }
}

// Following the left indent means no extra first-line indent, so it compares as 0; turning the
// mode on for a paragraph whose first line is indented 360 twips sets its text indent to 0.
int firstIndentOf(const ParagraphSettings& settings) {
    return settings.firstSameAsLeft ? 0 : settings.firstIndent;
}

void applyChanges(QTextBlockFormat& format, const ParagraphSettings& before,
                  const ParagraphSettings& after) {
    if (after.leftIndent != before.leftIndent)
        format.setLeftMargin(documentUnitsFromTwips(after.leftIndent));
    if (after.rightIndent != before.rightIndent)
        format.setRightMargin(documentUnitsFromTwips(after.rightIndent));
    if (firstIndentOf(after) != firstIndentOf(before))
        format.setTextIndent(documentUnitsFromTwips(firstIndentOf(after)));
    if (after.spaceBefore != before.spaceBefore)
        format.setTopMargin(documentUnitsFromTwips(after.spaceBefore));
    if (after.spaceAfter != before.spaceAfter)
        format.setBottomMargin(documentUnitsFromTwips(after.spaceAfter));
    if (after.lineHeight != before.lineHeight) {
        // 0 stands for the font's own height, so both line height properties are removed rather
        // than set to a zero height.
        if (after.lineHeight > 0) {
            format.setLineHeight(documentUnitsFromTwips(after.lineHeight),
                                 QTextBlockFormat::MinimumHeight);
        } else {
            format.clearProperty(QTextFormat::LineHeight);
            format.clearProperty(QTextFormat::LineHeightType);
        }
    }
}

}  // namespace

ParagraphSettings ParagraphSettings::of(const QTextBlockFormat& format) {
    ParagraphSettings settings;
    settings.leftIndent = twipsFromDocumentUnits(format.leftMargin());
    settings.rightIndent = twipsFromDocumentUnits(format.rightMargin());
    settings.firstIndent = twipsFromDocumentUnits(format.textIndent());
    // A zero first indent reads as Same as Left Indent; any other value, negative ones included,
    // reads as Indented by.
    settings.firstSameAsLeft = settings.firstIndent == 0;
    settings.spaceBefore = twipsFromDocumentUnits(format.topMargin());
    settings.spaceAfter = twipsFromDocumentUnits(format.bottomMargin());
    settings.lineHeight = lineHeightOf(format);
    return settings;
}

void applyParagraphSettings(QTextCursor& cursor, const ParagraphSettings& before,
                            const ParagraphSettings& after) {
    // When nothing changed, no edit block is opened and no undo step is left.
    if (before == after) return;
    QTextDocument* document = cursor.document();
    // From the block holding the selection's start to the block holding its end, both included;
    // with no selection both are the caret's block.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        applyChanges(format, before, after);
        // setBlockFormat acts on the block holding the cursor's position, so moving edit to the
        // block's start is what picks the block.
        edit.setPosition(block.position());
        edit.setBlockFormat(format);
        if (block == last) break;
    }
    edit.endEditBlock();
}

}  // namespace vm
