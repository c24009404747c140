#pragma once
// The words the user has added to the spell check: a plain UTF-8 text file,
// one word a line, so it can be read and edited with any text editor.

#include <QSet>
#include <QString>
#include <QStringList>

namespace vm {

class DataRoot;

class UserWordList {
public:
    // The list's file in the data root: "userwords.txt".
    static QString pathIn(const DataRoot& root);

    // Reads the list at `path`, making an empty file when there is none.
    // When the file can be neither read nor made the list is unavailable
    // (openError() says why) and knows no words.
    explicit UserWordList(const QString& path);

    bool isAvailable() const { return available_; }
    const QString& openError() const { return openError_; }
    const QString& path() const { return path_; }
    const QStringList& words() const { return words_; }

    // A listed word is known as written; one listed in lower case is also
    // known capitalised or in capitals ("velmontra": "Velmontra",
    // "VELMONTRA"), and any listed word in capitals.
    bool knows(const QString& word) const;

    // Appends `word` to the file and the list; a word already known is left
    // alone. The file is replaced whole (temporary file and rename), so a
    // failure leaves it as it was. Words with spaces or line breaks, and
    // empty ones, are refused: they would not read back as one word.
    bool add(const QString& word, QString& error);

private:
    void remember(const QString& word);

    QString path_;
    bool available_ = false;
    QString openError_;
    QStringList words_;
    QSet<QString> exact_;
    QSet<QString> lowerCase_;  // every word lowered, for words in capitals
};

}  // namespace vm
