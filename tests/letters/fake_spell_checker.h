#pragma once
// A dictionary for tests: the words it is given, suggestions by word, and a
// word list that can be made to refuse additions.

#include <QMap>
#include <QSet>

#include "letters/spell_checker.h"

namespace vm::test {

class FakeSpellChecker : public SpellChecker {
public:
    explicit FakeSpellChecker(const QStringList& known, QMap<QString, QStringList> suggestions = {})
        : known_(known.begin(), known.end()), suggestions_(std::move(suggestions)) {}

    bool isKnown(const QString& word) const override { return known_.contains(word); }
    QStringList suggestions(const QString& word) const override { return suggestions_.value(word); }
    bool canAddWords() const override { return canAdd; }
    bool addWord(const QString& word, QString& error) override {
        if (!addError.isEmpty()) {
            error = addError;
            return false;
        }
        added << word;
        known_.insert(word);
        return true;
    }

    bool canAdd = true;
    QString addError;  // when set, additions fail with it
    QStringList added;

private:
    QSet<QString> known_;
    QMap<QString, QStringList> suggestions_;
};

}  // namespace vm::test
