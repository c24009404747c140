#pragma once
// What the spell check asks of a dictionary: whether a word is known, what
// could be meant instead, and keeping a word the user vouches for.

#include <QString>
#include <QStringList>

namespace vm {

class SpellChecker {
public:
    virtual ~SpellChecker() = default;

    // True when the main dictionary or the user's word list knows `word`.
    virtual bool isKnown(const QString& word) const = 0;
    // Likely intended words, best first; empty when there are none.
    virtual QStringList suggestions(const QString& word) const = 0;
    // Whether addWord can keep words: the user's word list is open.
    virtual bool canAddWords() const = 0;
    // Keeps `word` in the user's word list for this and later checks. On
    // failure returns false and says why in `error`; nothing is kept then.
    virtual bool addWord(const QString& word, QString& error) = 0;
};

}  // namespace vm
