/*
 * Finds and replaces a fixed text in a document through QTextDocument::find, with case and
 * whole-word flags taken from the options. findNext wraps to the start of the text once. replace
 * first checks that the selection is exactly what a search from its start would find, so a
 * selection that is not a current occurrence is refused. replaceAll walks the occurrences from the
 * start of the document, each search starting after the text last put in, all inside one edit
 * block.
 */
#include "letters/designer/text_search.h"

#include <QTextDocument>

namespace vm {

namespace {

// The occurrence's own format: the one its first character shows.
QTextCharFormat formatOfFirstCharacter(const QTextCursor& selection) {
    QTextCursor first(selection.document());
    first.setPosition(selection.selectionStart());
    // A cursor reports the format of the character just before it, so moving one character past
    // the start gives the first selected character's format rather than the one preceding the
    // occurrence.
    first.movePosition(QTextCursor::NextCharacter);
    return first.charFormat();
}

}  // namespace

TextSearch::TextSearch(QTextDocument& document, SearchOptions options)
    : document_(document), options_(std::move(options)) {}

QTextCursor TextSearch::findFrom(int position) const {
    if (options_.text.isEmpty()) return {};
    QTextDocument::FindFlags flags;
    if (options_.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options_.wholeWords) flags |= QTextDocument::FindWholeWords;
    return document_.find(options_.text, position, flags);
}

QTextCursor TextSearch::findNext(const QTextCursor& from) const {
    // Starting at selectionEnd skips the occurrence already selected; a null cursor searches from
    // 0.
    const int start = from.isNull() ? 0 : from.selectionEnd();
    QTextCursor found = findFrom(start);
    // Wraps only when the first search did not already start at 0, so an unsuccessful search is
    // not repeated.
    if (found.isNull() && start > 0) found = findFrom(0);
    return found;
}

bool TextSearch::isOccurrence(const QTextCursor& selection) const {
    if (selection.isNull() || !selection.hasSelection()) return false;
    const QTextCursor found = findFrom(selection.selectionStart());
    return !found.isNull() && found.selectionStart() == selection.selectionStart() &&
           found.selectionEnd() == selection.selectionEnd();
}

bool TextSearch::replace(QTextCursor& selection, const QString& replacement) const {
    if (!isOccurrence(selection)) return false;
    selection.insertText(replacement, formatOfFirstCharacter(selection));
    return true;
}

int TextSearch::replaceAll(const QString& replacement) const {
    int count = 0;
    QTextCursor edit(&document_);
    edit.beginEditBlock();
    // After insertText the cursor stands after the replacement, so the next search starts beyond
    // it and a replacement that contains the search text is not matched again.
    for (QTextCursor found = findFrom(0); !found.isNull(); found = findFrom(found.position())) {
        found.insertText(replacement, formatOfFirstCharacter(found));
        ++count;
    }
    edit.endEditBlock();
    return count;
}

}  // namespace vm
