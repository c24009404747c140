#pragma once
// The letter designer's edits at the caret, without a window: a merge
// field and a page break, both carrying the character format in force.

#include <QString>

class QTextBlockFormat;
class QTextCursor;

namespace vm {

// "[" + name + "]" at the caret (over its selection) as plain text in the
// caret's character format; the caret ends after it.
void insertMergeField(QTextCursor& caret, const QString& fieldName);

// A new paragraph at the caret in `format` (which never begins a new page
// by itself): the text after the caret moves into it, and what is typed at
// its start takes the character format in force at the caret, also when the
// paragraph left behind is empty. The caret ends at its start.
void insertParagraph(QTextCursor& caret, QTextBlockFormat format);

// A new paragraph at the caret that begins a new page: the text after the
// caret moves into it and keeps its format, and what is typed there takes
// the character format in force at the caret. The caret ends at its start.
void insertPageBreak(QTextCursor& caret);

// The Word Wrap menu item's caption for the state now.
QString wordWrapCaption(bool on);

}  // namespace vm
