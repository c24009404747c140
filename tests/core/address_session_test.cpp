#include "core/address_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/data_root.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

class AddressSessionTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString settingsFile() const { return path(QStringLiteral("VELMON.ini")); }

    // A new address file holding these last names, in this physical order.
    QString makeFile(const QString& name, const QStringList& lastNames) {
        const QString file = makeAddressFile(path(name), lastNames);
        return file;
    }

    QTemporaryDir dir_;
};

TEST_F(AddressSessionTest, StartWithNothingMakesTheFirstFileWithEveryTag) {
    DataRoot root(dir_.path());
    const QString file = startFile(root, Settings(root.settingsFile()));
    EXPECT_EQ(QDir(root.dataDir()).filePath(QStringLiteral("add0001.DBF")), file);
    ASSERT_TRUE(QFile::exists(file));

    MessageScript script;
    AddressSession session(root.settingsFile(), {});
    ASSERT_TRUE(session.open(file));
    EXPECT_EQ(26u, session.table()->tags().size());
    EXPECT_TRUE(address_file::missingTag(*session.table()).isEmpty());
    EXPECT_FALSE(session.hasCurrent());
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(QStringList{file}, Settings(root.settingsFile()).recentFiles());
}

TEST_F(AddressSessionTest, StartPrefersTheFirstRecentFileEvenWhenGone) {
    DataRoot root(dir_.path());
    Settings settings(root.settingsFile());
    const QString gone = path(QStringLiteral("gone.dbf"));
    ASSERT_TRUE(settings.writeRecentFiles({gone, path(QStringLiteral("other.dbf"))}));
    EXPECT_EQ(gone, startFile(root, settings));
    // Nothing is made in place of a recent file.
    EXPECT_FALSE(QFile::exists(QDir(root.dataDir()).filePath(QStringLiteral("add0001.DBF"))));
}

TEST_F(AddressSessionTest, AFileThatNoLongerOpensFallsBackToTheOneBefore) {
    const QString kept = makeFile(QStringLiteral("kept.dbf"), {QStringLiteral("A")});
    AddressSession session(settingsFile(), {});
    {
        MessageScript quiet;
        ASSERT_TRUE(session.open(kept));
    }
    const QString gone = path(QStringLiteral("gone.dbf"));
    MessageScript script;
    EXPECT_FALSE(session.switchTo(gone));
    EXPECT_EQ((QStringList{QStringLiteral("File ") + gone + QStringLiteral(" not found"),
                           address_file::openFailureMessage(gone)}),
              script.texts());
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(kept, session.currentFile());
    EXPECT_EQ(QStringList{kept}, Settings(settingsFile()).recentFiles());
    // The file opened again is the last one tried.
    EXPECT_EQ(kept, session.triedFile());
}

TEST_F(AddressSessionTest, AFileWhoseRebuildIsDeclinedStillHeadsTheRecentFiles) {
    const QString other = makeFile(QStringLiteral("other.dbf"), {QStringLiteral("A")});
    const QString broken = makeFile(QStringLiteral("broken.dbf"), {QStringLiteral("B")});
    for (const QString& index : QDir(dir_.path()).entryList({QStringLiteral("broken.*")})) {
        if (index.endsWith(QStringLiteral(".cdx"), Qt::CaseInsensitive)) {
            ASSERT_TRUE(QFile::remove(path(index)));
        }
    }
    AddressSession session(settingsFile(), {});
    MessageScript script;  // declines the rebuild
    ASSERT_TRUE(session.open(other));
    EXPECT_FALSE(session.open(broken));
    EXPECT_EQ(QStringList{address_file::rebuildQuestion(broken)}, script.texts());
    EXPECT_EQ((QStringList{broken, other}), Settings(settingsFile()).recentFiles());
}

TEST_F(AddressSessionTest, TheFileTriedIsKeptWhenItFailsToOpen) {
    AddressSession session(settingsFile(), {});
    EXPECT_EQ(QString(), session.triedFile());
    const QString gone = path(QStringLiteral("gone.dbf"));
    MessageScript quiet;
    EXPECT_FALSE(session.open(gone));
    EXPECT_EQ(gone, session.triedFile());
    EXPECT_EQ(QString(), session.currentFile());
}

TEST_F(AddressSessionTest, MovesFollowTheLastNameOrderAndStopAtTheEnds) {
    const QString file =
        makeFile(QStringLiteral("a.dbf"),
                 {QStringLiteral("Brown"), QStringLiteral("adams"), QStringLiteral("Clark")});
    MessageScript quiet;
    AddressSession session(settingsFile(), {});
    ASSERT_TRUE(session.open(file));
    EXPECT_EQ(QStringLiteral("adams"), session.value(QStringLiteral("LNAME")));
    EXPECT_FALSE(session.prior());
    EXPECT_EQ(QStringLiteral("adams"), session.value(QStringLiteral("LNAME")));
    EXPECT_TRUE(session.next());
    EXPECT_EQ(QStringLiteral("Brown"), session.value(QStringLiteral("LNAME")));
    EXPECT_TRUE(session.last());
    EXPECT_EQ(QStringLiteral("Clark"), session.value(QStringLiteral("LNAME")));
    EXPECT_FALSE(session.next());
    EXPECT_EQ(QStringLiteral("Clark"), session.value(QStringLiteral("LNAME")));
    EXPECT_TRUE(session.prior());
    EXPECT_EQ(QStringLiteral("Brown"), session.value(QStringLiteral("LNAME")));
}

TEST_F(AddressSessionTest, ANewRecordExistsOnlyOnceSaved) {
    const QString file = makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript quiet;
    AddressSession session(settingsFile(), {});
    ASSERT_TRUE(session.open(file));

    session.startAdd();
    session.cancel();
    EXPECT_FALSE(session.isEditing());
    EXPECT_EQ(1u, session.table()->recordCount());

    session.startAdd();
    session.save({{QStringLiteral("LNAME"), QStringLiteral("Baker")},
                  {QStringLiteral("DATE"), QStringLiteral("20240131")}},
                 QStringLiteral("12345678"));
    EXPECT_EQ(2u, session.table()->recordCount());
    EXPECT_EQ(QStringLiteral("Baker"), session.value(QStringLiteral("LNAME")));
    EXPECT_EQ(QStringLiteral("20240131"), session.value(QStringLiteral("DATE")));
    EXPECT_EQ(QStringLiteral("12345678 "), session.memo());
}

TEST_F(AddressSessionTest, EditChangesTheCurrentRecordInPlace) {
    const QString file = makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript quiet;
    AddressSession session(settingsFile(), {});
    ASSERT_TRUE(session.open(file));
    session.startEdit();
    ASSERT_TRUE(session.isEditing());
    EXPECT_FALSE(session.isAdding());
    session.save({{QStringLiteral("CITY"), QStringLiteral("Boston")}}, QStringLiteral("memo"));
    EXPECT_EQ(1u, session.table()->recordCount());
    EXPECT_EQ(QStringLiteral("Adams"), session.value(QStringLiteral("LNAME")));
    EXPECT_EQ(QStringLiteral("Boston"), session.value(QStringLiteral("CITY")));
    EXPECT_EQ(QStringLiteral("memo "), session.memo());
}

TEST_F(AddressSessionTest, DeleteMarksTheRecordAndStepsBack) {
    const QString file =
        makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams"), QStringLiteral("Baker")});
    MessageScript quiet;
    AddressSession session(settingsFile(), {});
    ASSERT_TRUE(session.open(file));
    session.last();
    const std::uint32_t baker = session.table()->recNo();
    session.deleteCurrent();
    EXPECT_EQ(QStringLiteral("Adams"), session.value(QStringLiteral("LNAME")));
    session.table()->setShowDeleted(true);
    session.table()->go(baker);
    EXPECT_TRUE(session.table()->isDeleted());
    EXPECT_TRUE(session.table()->getLogical("ISDEL"));
    session.table()->setShowDeleted(false);

    // The only record left goes too: nothing is current afterwards.
    session.first();
    session.deleteCurrent();
    EXPECT_FALSE(session.hasCurrent());
}

TEST(MemoToStore, OnlyAPositiveMultipleOfFourGetsABlank) {
    struct Case {
        const char* memo;
        const char* stored;
    };
    const Case cases[] = {{"", ""},
                          {"abc", "abc"},
                          {"abcd", "abcd "},
                          {"1234567", "1234567"},
                          {"12345678", "12345678 "},
                          {"123456789", "123456789"}};
    for (const Case& c : cases) {
        EXPECT_EQ(QString::fromLatin1(c.stored), memoToStore(QString::fromLatin1(c.memo)))
            << c.memo;
    }
}

TEST(ButtonStates, ReadyNeedsAnOpenFileACurrentRecordAndNoEdit) {
    struct Case {
        bool open, editing, current, filtered;
        bool ready, add, filter, clearFilter;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, false, false},
        {true, false, false, false, false, true, false, false},
        {true, false, true, false, true, true, true, false},
        {true, true, true, false, false, false, false, false},
        {true, false, false, true, false, true, true, true},
        {true, true, true, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        ButtonStates s{c.open, c.editing, c.current, c.filtered};
        EXPECT_EQ(c.ready, s.ready());
        EXPECT_EQ(c.add, s.canAdd());
        EXPECT_EQ(c.filter, s.filterCommand());
        EXPECT_EQ(c.clearFilter, s.clearFilterEnabled());
        EXPECT_EQ(!c.editing, s.fileMenu());
    }
}

}  // namespace
