/*
 * Carries out edits at a caret for the designer's editor and menus; insertPageBreak builds on
 * insertParagraph.
 */
#include "letters/designer/letter_text_edits.h"

#include <QTextBlockFormat>
#include <QTextCursor>

namespace vm {

void insertMergeField(QTextCursor& caret, const QString& fieldName) {
    const QTextCharFormat format = caret.charFormat();
    caret.insertText(QLatin1Char('[') + fieldName + QLatin1Char(']'), format);
}

void insertParagraph(QTextCursor& caret, QTextBlockFormat format) {
    // The always-before break flag is dropped, so splitting a paragraph that starts a page does
    // not make the new one start another page.
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    const QTextCharFormat characters = caret.charFormat();
    caret.beginEditBlock();
    caret.insertBlock(format, characters);
    caret.endEditBlock();
    // The caret takes the format too, for an empty new paragraph.
    caret.setCharFormat(characters);
}

void insertPageBreak(QTextCursor& caret) {
    caret.clearSelection();  // the break goes in at the caret, replacing nothing
    caret.beginEditBlock();
    insertParagraph(caret, caret.blockFormat());
    QTextBlockFormat breaking;
    // Set on the new paragraph the caret now stands in, inside the outer edit block, so one undo
    // removes the paragraph and its break together.
    breaking.setPageBreakPolicy(caret.blockFormat().pageBreakPolicy() |
                                QTextFormat::PageBreak_AlwaysBefore);
    caret.mergeBlockFormat(breaking);
    caret.endEditBlock();
}

QString wordWrapCaption(bool on) {
    return on ? QStringLiteral("&Word Wrap is ON") : QStringLiteral("&Word Wrap is OFF");
}

}  // namespace vm
