#pragma once
// The spell check's dictionaries: the system's American English Hunspell
// dictionary and the user's own word list.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "letters/spell_checker.h"
#include "letters/user_word_list.h"

class Hunspell;

namespace vm {

class DictionaryCodec;

// A Hunspell dictionary: its affix file (.aff) and word file (.dic).
struct DictionaryFiles {
    QString affix;
    QString words;
};

// Where Debian and other systems install Hunspell dictionaries.
QStringList systemDictionaryFolders();

// en_US.aff and en_US.dic in the first of `folders` that holds both,
// readable; nothing when none does (the spell check cannot start then).
std::optional<DictionaryFiles> findMainDictionary(
    const QStringList& folders = systemDictionaryFolders());

class HunspellChecker : public SpellChecker {
public:
    // Words longer than this are never looked up: no dictionary holds them,
    // and finding suggestions for them would take very long.
    static constexpr int kMaxWordLength = 100;

    // The dictionary with the user's word list at `userListPath` (made empty
    // when missing); nullptr when the dictionary's files cannot be read.
    static std::unique_ptr<HunspellChecker> open(const DictionaryFiles& dictionary,
                                                 const QString& userListPath);
    ~HunspellChecker() override;

    bool isKnown(const QString& word) const override;
    QStringList suggestions(const QString& word) const override;
    bool canAddWords() const override { return userWords_.isAvailable(); }
    bool addWord(const QString& word, QString& error) override;

    const UserWordList& userWords() const { return userWords_; }

private:
    HunspellChecker(std::unique_ptr<Hunspell> hunspell, const QString& userListPath);
    // Also lets the dictionary build suggestions and letter-case forms from
    // the word; a word its encoding cannot hold stays in the user list only.
    void teach(const QString& word);

    std::unique_ptr<Hunspell> hunspell_;
    std::unique_ptr<DictionaryCodec> codec_;
    UserWordList userWords_;
};

}  // namespace vm
