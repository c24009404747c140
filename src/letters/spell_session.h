#pragma once
// A spell check walking through a document from its start, one misspelt
// word at a time, for the spell-check dialog (or any other front end).

#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <optional>

class QTextDocument;

namespace vm {

class SpellChecker;

struct Misspelling {
    QString word;
    int start = 0;  // document position of its first character
    int end = 0;    // document position after its last character
    QStringList suggestions;
};

// Which words are checked: runs of letters as Unicode word boundaries cut
// them ("don't" is one word). Left alone are words with a digit ("2nd",
// "B52"), anything between "[" and the next "]" in the same paragraph (the
// merge fields, such as [First] or [Name and Address]), and words the
// checker knows.
class SpellSession {
public:
    SpellSession(QTextDocument& document, SpellChecker& checker);

    // Looks for the first misspelt word from the start of the document.
    void start();
    // The misspelt word waiting for an answer; nothing before start() and
    // once the end of the document is reached.
    std::optional<Misspelling> current() const;
    // The document's end was reached.
    bool isFinished() const { return finished_; }
    // The current word as a selection in the document.
    const QTextCursor& selection() const { return word_; }

    // Puts `text` in place of the current word, in the character format of
    // the word's first character, and looks on after it.
    void replace(const QString& text);
    // Leaves this occurrence and looks on after it.
    void skip();
    // Adds the current word to the checker's own list and looks on; false
    // with the reason in `error` when it could not be added (the word stays
    // current then).
    bool add(QString& error);

private:
    void findFrom(int position);

    QTextDocument& document_;
    SpellChecker& checker_;
    QTextCursor word_;  // follows edits of the document, unlike plain positions
    QString shownWord_;
    QStringList suggestions_;
    bool finished_ = false;
};

}  // namespace vm
