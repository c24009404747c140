#include "letters/hunspell_checker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/test_support.h"

namespace vm {
namespace {

// The system's American English dictionary with a user list in a fresh folder.
class SystemDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        dictionary_ = findMainDictionary();
        if (!dictionary_) GTEST_SKIP() << "no en_US Hunspell dictionary installed";
        ASSERT_TRUE(home_.isValid());
    }
    std::unique_ptr<HunspellChecker> open() {
        return HunspellChecker::open(*dictionary_, home_.filePath("userwords.txt"));
    }

    std::optional<DictionaryFiles> dictionary_;
    QTemporaryDir home_;
};

TEST_F(SystemDictionary, ChecksWordsAndSuggests) {
    const auto checker = open();
    ASSERT_TRUE(checker);
    const std::pair<const char*, bool> cases[] = {
        {"letter", true},     {"Letter", true},     {"LETTER", true},     {"don't", true},
        {"don\u2019t", true}, {"caf\u00e9", false}, {"recieve", false},   {"lettr", false},
        {"cafe", true},       {"Velmontra", false}, {"\u20acuro", false}, {"", false},
    };
    for (const auto& [word, known] : cases) {
        EXPECT_EQ(checker->isKnown(QString::fromUtf8(word)), known) << word;
    }
    EXPECT_TRUE(checker->suggestions("recieve").contains("receive"));
    EXPECT_TRUE(checker->suggestions("lettr").contains("letter"));
    // Far too long for any dictionary: answered at once.
    const QString endless(HunspellChecker::kMaxWordLength + 1, QLatin1Char('a'));
    EXPECT_FALSE(checker->isKnown(endless));
    EXPECT_TRUE(checker->suggestions(endless).isEmpty());
}

TEST_F(SystemDictionary, AddedWordsLastIntoTheNextCheck) {
    {
        const auto checker = open();
        ASSERT_TRUE(checker->canAddWords());
        QString error;
        ASSERT_TRUE(checker->addWord("velmontra", error)) << qPrintable(error);
        EXPECT_TRUE(checker->isKnown("Velmontra"));
    }
    const auto next = open();
    for (const char* word : {"velmontra", "Velmontra", "VELMONTRA"}) {
        EXPECT_TRUE(next->isKnown(word)) << word;
    }
    EXPECT_TRUE(next->suggestions("velmontar").contains("velmontra"));
}

TEST(HunspellChecker, WordsOutsideTheDictionarysEncodingAreUnknownNotFatal) {
    QTemporaryDir dir;
    // A small dictionary in ISO 8859-1, and one in an encoding no one knows.
    test::put(dir.filePath("latin1.aff"),
              "SET ISO8859-1\nTRY \xE9"
              "aefcinv\n");
    test::put(dir.filePath("latin1.dic"), "3\ncaf\xE9\nna\xEFve\nletter\n");
    test::put(dir.filePath("odd.aff"), "SET X-NO-SUCH-ENCODING\n");
    test::put(dir.filePath("odd.dic"), "1\nletter\n");
    const QString userList = dir.filePath("userwords.txt");

    struct Case {
        const char* dictionary;
        const char* word;
        bool known;
    };
    const Case cases[] = {
        {"latin1", "caf\u00e9", true},
        {"latin1", "na\u00efve", true},
        {"latin1", "letter", true},
        {"latin1", "cafe", false},
        {"latin1", "\u0141\u00f3d\u017a", false},
        {"latin1", "\u20ac", false},
        {"odd", "letter", true},
        {"odd", "caf\u00e9", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.dictionary);
        const auto checker = HunspellChecker::open(
            {dir.filePath(name + ".aff"), dir.filePath(name + ".dic")}, userList);
        ASSERT_TRUE(checker);
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(checker->isKnown(word), c.known) << c.dictionary << " " << c.word;
        checker->suggestions(word);
    }

    const auto latin1 =
        HunspellChecker::open({dir.filePath("latin1.aff"), dir.filePath("latin1.dic")}, userList);
    EXPECT_TRUE(latin1->suggestions("cafe").contains(QString::fromUtf8("caf\u00e9")));
    EXPECT_TRUE(latin1->suggestions(QString::fromUtf8("\u0141\u00f3d\u017a")).isEmpty());
    // The user's list holds any word, whatever the dictionary's encoding.
    QString error;
    ASSERT_TRUE(latin1->addWord(QString::fromUtf8("\u0141\u00f3d\u017a"), error));
    EXPECT_TRUE(latin1->isKnown(QString::fromUtf8("\u0141\u00f3d\u017a")));
}

TEST(HunspellChecker, TheMainDictionaryIsTheFirstWholeOne) {
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char* folder : {"none", "half", "whole", "later"}) root.mkdir(folder);
    test::put(dir.filePath("half/en_US.aff"), "");
    for (const char* folder : {"whole", "later"}) {
        test::put(root.filePath(QString(folder) + "/en_US.aff"), "");
        test::put(root.filePath(QString(folder) + "/en_US.dic"), "0\n");
    }
    const auto folders = [&](QStringList names) {
        for (QString& name : names) name = root.filePath(name);
        return names;
    };
    EXPECT_FALSE(findMainDictionary(folders({"none", "half", "missing"})));
    const auto found = findMainDictionary(folders({"none", "half", "whole", "later"}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->affix, root.filePath("whole/en_US.aff"));
    EXPECT_EQ(found->words, root.filePath("whole/en_US.dic"));
    EXPECT_FALSE(
        HunspellChecker::open({root.filePath("half/en_US.aff"), root.filePath("half/en_US.dic")},
                              dir.filePath("userwords.txt")));
}

}  // namespace
}  // namespace vm
