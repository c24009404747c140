/*
 * Handles only a plain Enter or keypad Enter itself: any selection is removed and a paragraph is
 * inserted with insertParagraph in the caret's block format, inside one edit block so a single
 * undo reverts it. Every other key, and any key while read-only, goes to QTextEdit.
 */
#include "letters/designer/letter_text_editor.h"

#include <QKeyEvent>
#include <QTextCursor>

#include "letters/designer/letter_text_edits.h"

namespace vm {

TLetterTextEdit::TLetterTextEdit(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("WPRichText1"));
}

void TLetterTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift+Enter (a line break) and the rest are QTextEdit's.
    if (!enter || isReadOnly() || (event->modifiers() & ~Qt::KeypadModifier)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor caret = textCursor();
    caret.beginEditBlock();
    caret.removeSelectedText();
    insertParagraph(caret, caret.blockFormat());
    caret.endEditBlock();
    setTextCursor(caret);
    ensureCursorVisible();
    event->accept();
}

}  // namespace vm
