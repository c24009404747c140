#include "letters/designer/letter_text_edits.h"

#include <QTextBlockFormat>
#include <QTextCursor>

namespace vm {

void insertMergeField(QTextCursor& caret, const QString& fieldName) {
    const QTextCharFormat format = caret.charFormat();
    caret.insertText(QLatin1Char('[') + fieldName + QLatin1Char(']'), format);
}

void insertPageBreak(QTextCursor& caret) {
    caret.clearSelection();  // the break goes in at the caret, replacing nothing
    const QTextCharFormat format = caret.charFormat();
    QTextBlockFormat paragraph = caret.blockFormat();
    paragraph.setPageBreakPolicy(paragraph.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    caret.beginEditBlock();
    caret.insertBlock(paragraph, format);
    caret.endEditBlock();
    // The caret takes the format too, for an empty new paragraph.
    caret.setCharFormat(format);
}

QString wordWrapCaption(bool on) {
    return on ? QStringLiteral("&Word Wrap is ON") : QStringLiteral("&Word Wrap is OFF");
}

}  // namespace vm
