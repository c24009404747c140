#pragma once
// Find and replace over a letter's text, without a window.

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace vm {

struct SearchOptions {
    QString text;
    bool matchCase = false;
    bool wholeWords = false;
};

class TextSearch {
public:
    TextSearch(QTextDocument& document, SearchOptions options);

    // The next occurrence after `from` (after its selection, if any); the
    // search goes on from the start of the text once when it reaches the
    // end. A null cursor when there is none or the search text is empty.
    QTextCursor findNext(const QTextCursor& from) const;

    // When `selection` selects an occurrence, replaces it with `replacement`
    // in the format of its first character and leaves `selection` after it.
    // False, and nothing changed, otherwise.
    bool replace(QTextCursor& selection, const QString& replacement) const;

    // Every occurrence replaced, each in the format of its own first
    // character, as one step to undo; the text put in is never searched
    // again. Returns the number replaced.
    int replaceAll(const QString& replacement) const;

private:
    QTextCursor findFrom(int position) const;
    bool isOccurrence(const QTextCursor& selection) const;

    QTextDocument& document_;
    SearchOptions options_;
};

}  // namespace vm
