/*
 * Puts a Hunspell dictionary and the user's word list behind the SpellChecker interface. open
 * checks both dictionary files before building Hunspell, and the constructor teaches Hunspell
 * every word in the user list, so those words shape its suggestions too. isKnown asks the user
 * list first and then Hunspell with the word encoded by the codec; a word the dictionary's
 * encoding cannot hold is known only through the user list. addWord saves to the list first and
 * teaches Hunspell only when saving worked.
 */
#include "letters/hunspell_checker.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "letters/dictionary_codec.h"

namespace vm {

namespace {

// A folder or a file that cannot be read counts as missing.
bool readable(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

}  // namespace

QStringList systemDictionaryFolders() {
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/local/share/hunspell"),
            QStringLiteral("/usr/share/myspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

// Folders are tried in order; an .aff in one folder is never paired with a .dic from another.
std::optional<DictionaryFiles> findMainDictionary(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QDir dir(folder);
        DictionaryFiles files{dir.filePath(QStringLiteral("en_US.aff")),
                              dir.filePath(QStringLiteral("en_US.dic"))};
        if (readable(files.affix) && readable(files.words)) return files;
    }
    return std::nullopt;
}

std::unique_ptr<HunspellChecker> HunspellChecker::open(const DictionaryFiles& dictionary,
                                                       const QString& userListPath) {
    // Hunspell itself takes missing files for empty ones.
    if (!readable(dictionary.affix) || !readable(dictionary.words)) return nullptr;
    // encodeName gives the path in the file system's own bytes, since Hunspell takes its paths as
    // char strings.
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(dictionary.affix).constData(),
                                               QFile::encodeName(dictionary.words).constData());
    return std::unique_ptr<HunspellChecker>(new HunspellChecker(std::move(hunspell), userListPath));
}

HunspellChecker::HunspellChecker(std::unique_ptr<Hunspell> hunspell, const QString& userListPath)
    : hunspell_(std::move(hunspell)),
      codec_(std::make_unique<DictionaryCodec>(hunspell_->get_dict_encoding())),
      userWords_(userListPath) {
    for (const QString& word : userWords_.words()) teach(word);
}

HunspellChecker::~HunspellChecker() = default;

bool HunspellChecker::isKnown(const QString& word) const {
    // Looked up before the length limit, so a long word the user added is still known.
    if (userWords_.knows(word)) return true;
    if (word.isEmpty() || word.size() > kMaxWordLength) return false;
    const std::optional<std::string> encoded = codec_->encode(word);
    return encoded && hunspell_->spell(*encoded);
}

QStringList HunspellChecker::suggestions(const QString& word) const {
    if (word.isEmpty() || word.size() > kMaxWordLength) return {};
    const std::optional<std::string> encoded = codec_->encode(word);
    if (!encoded) return {};
    QStringList result;
    for (const std::string& suggestion : hunspell_->suggest(*encoded)) {
        // A suggestion whose bytes do not decode is dropped rather than shown garbled.
        if (const std::optional<QString> text = codec_->decode(suggestion)) result << *text;
    }
    return result;
}

bool HunspellChecker::addWord(const QString& word, QString& error) {
    // When the list refuses the word, with `error` set by it, Hunspell is not taught either.
    if (!userWords_.add(word, error)) return false;
    teach(word);
    return true;
}

void HunspellChecker::teach(const QString& word) {
    // The same limit as lookups, so a word too long to look up is never added to Hunspell.
    if (word.size() > kMaxWordLength) return;
    if (const std::optional<std::string> encoded = codec_->encode(word)) hunspell_->add(*encoded);
}

}  // namespace vm
