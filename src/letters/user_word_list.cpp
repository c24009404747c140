/*
 * Keeps the user's added words in memory in three forms: the file's order, an exact set and a
 * lower-cased set. remember() fills all three, both when the constructor reads the file and after
 * add() has written a word. knows() looks only at these sets, never at the file. add() works only
 * when the constructor left the list available, and it rewrites the whole file from what is on
 * disk at that moment plus the new word.
 */
#include "letters/user_word_list.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "core/data_root.h"

namespace vm {

namespace {

// The file's words: every line that is not blank, trimmed (so CR LF files
// made on Windows read the same), without a byte-order mark.
QStringList parseWords(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // A leading U+FEFF, as some editors write, would otherwise stick to the first word.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList words;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString word = line.trimmed();
        if (!word.isEmpty()) words << word;
    }
    return words;
}

// True when the word has no lower-case letters and at least one letter that lowering changes, so
// "IBM" counts but "123" does not.
bool inCapitals(const QString& word, const QString& lower) {
    return word == word.toUpper() && word != lower;
}

bool capitalised(const QString& word, const QString& lower) {
    // The first letter is upper and the rest already lower, so "Velmontra" matches "velmontra".
    // One-letter words are left to inCapitals.
    return word.size() > 1 && word.at(0).isUpper() && word.mid(1) == lower.mid(1);
}

}  // namespace

QString UserWordList::pathIn(const DataRoot& root) {
    return root.file(QStringLiteral("userwords.txt"));
}

UserWordList::UserWordList(const QString& path) : path_(path) {
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            openError_ = file.errorString();
            return;
        }
        for (const QString& word : parseWords(file.readAll())) remember(word);
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        openError_ = file.errorString();
        return;
    }
    available_ = true;
}

bool UserWordList::knows(const QString& word) const {
    if (exact_.contains(word)) return true;
    const QString lower = word.toLower();
    if (inCapitals(word, lower)) return lowerCase_.contains(lower);
    return capitalised(word, lower) && exact_.contains(lower);
}

bool UserWordList::add(const QString& word, QString& error) {
    if (!available_) {
        error = openError_;
        return false;
    }
    if (word.isEmpty() || word.contains(QRegularExpression(QStringLiteral("\\s")))) {
        error = QStringLiteral("\"%1\" is not a single word.").arg(word);
        return false;
    }
    if (knows(word)) return true;

    // The file as it is now, so lines written since it was read are kept.
    QByteArray content;
    QFile current(path_);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly)) {
            error = current.errorString();
            return false;
        }
        content = current.readAll();
        current.close();
    }
    // Keeps the new word from running onto a last line that has no line break.
    if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
    content += word.toUtf8() + '\n';

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    remember(word);
    return true;
}

void UserWordList::remember(const QString& word) {
    words_ << word;
    exact_.insert(word);
    lowerCase_.insert(word.toLower());
}

}  // namespace vm
