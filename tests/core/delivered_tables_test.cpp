#include "core/delivered_tables.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/system_tables.h"
#include "test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

const QDateTime kDelivered = QDateTime::currentDateTime().addDays(-30);

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    put(path, bytes);
}

void setTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

qint64 modified(const QString& path) {
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The rules on small files: which the folder gets, and which it keeps.
struct SeedCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> before;  // file, bytes
    QStringList copied;
    QStringList after;  // the folder's files afterwards
};

void PrintTo(const SeedCase& c, std::ostream* out) {
    *out << c.name;
}

class SeedDeliveredTables : public ::testing::TestWithParam<SeedCase> {
protected:
    void SetUp() override {
        for (const char* name : {"CSZ.DBF", "CSZ.CDX", "LBLTPL.DBF", "LBLTPL.CDX", "FIELDS.LST"}) {
            write(from() + "/" + name, QByteArray("delivered ") + name);
            setTime(from() + "/" + name, kDelivered);
        }
    }
    QString from() const { return temp.filePath("share/sysdata"); }
    QString to() const { return temp.filePath("root/sysdata"); }

    QTemporaryDir temp;
};

TEST_P(SeedDeliveredTables, CopiesWhatIsMissingAndKeepsTheUsersOwn) {
    const SeedCase& c = GetParam();
    for (const auto& [file, bytes] : c.before) write(to() + "/" + file, bytes);

    EXPECT_EQ(seedDeliveredTables(from(), to()), c.copied);
    EXPECT_EQ(filesIn(to()), c.after);
    for (const auto& [file, bytes] : c.before) {
        const QString path = to() + "/" + file;
        if (c.copied.contains(QString(file), Qt::CaseInsensitive)) {
            EXPECT_EQ(contents(path), "delivered " + QByteArray(file).toUpper()) << file;
        } else {
            EXPECT_EQ(contents(path), bytes) << file;
        }
    }
    for (const QString& name : c.copied) {
        const QString path = findIgnoringCase(to(), name);
        EXPECT_EQ(modified(path), modified(from() + "/" + name)) << name.toStdString();
    }
    // Everything there now: a second start copies nothing.
    EXPECT_EQ(seedDeliveredTables(from(), to()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeedDeliveredTables,
    ::testing::Values(SeedCase{"EmptyFolderGetsEveryTableWithItsIndex",
                               {},
                               {"CSZ.CDX", "CSZ.DBF", "FIELDS.LST", "LBLTPL.CDX", "LBLTPL.DBF"},
                               {"CSZ.CDX", "CSZ.DBF", "FIELDS.LST", "LBLTPL.CDX", "LBLTPL.DBF"}},
                      SeedCase{"UsersOwnTableGetsNoDeliveredIndex",
                               {{"lbltpl.dbf", "the user's stock"}},
                               {"CSZ.CDX", "CSZ.DBF", "FIELDS.LST"},
                               {"CSZ.CDX", "CSZ.DBF", "FIELDS.LST", "lbltpl.dbf"}},
                      SeedCase{"IndexLeftWithoutItsTableIsReplaced",
                               {{"csz.cdx", "left over"}},
                               {"CSZ.CDX", "CSZ.DBF", "FIELDS.LST", "LBLTPL.CDX", "LBLTPL.DBF"},
                               {"CSZ.DBF", "FIELDS.LST", "LBLTPL.CDX", "LBLTPL.DBF", "csz.cdx"}},
                      SeedCase{"UsersOwnLoneFileStays",
                               {{"Fields.lst", "LNAME\r\n"}, {"CSZ.DBF", "the user's states"}},
                               {"LBLTPL.CDX", "LBLTPL.DBF"},
                               {"CSZ.DBF", "Fields.lst", "LBLTPL.CDX", "LBLTPL.DBF"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A delivered label layout is copied only with the label setups naming it:
// never beside a user's own setups, whose rows may name a file of that name.
TEST(SeedLabelLayouts, ALayoutComesOnlyWithTheSetupsThatNameIt) {
    QTemporaryDir temp;
    const QString from = temp.filePath("share/sysdata");
    for (const char* name : {"LABEL.DBF", "LABEL.CDX", "BIN00001.L"}) {
        write(from + "/" + name, QByteArray("delivered ") + name);
    }
    const struct {
        const char* name;
        std::vector<const char*> before;
        QStringList copied;
    } cases[] = {
        {"new root", {}, {"LABEL.CDX", "BIN00001.L", "LABEL.DBF"}},
        {"user's setups", {"label.dbf"}, {}},
        {"lone layout without setups", {"bin00001.l"}, {"LABEL.CDX", "BIN00001.L", "LABEL.DBF"}},
    };
    for (const auto& c : cases) {
        const QString to = temp.filePath(QStringLiteral("root %1/sysdata").arg(c.name));
        for (const char* name : c.before) write(to + "/" + name, "the user's");
        EXPECT_EQ(seedDeliveredTables(from, to), c.copied) << c.name;
        const QString layout = findIgnoringCase(to, QStringLiteral("BIN00001.L"));
        EXPECT_EQ(!c.copied.isEmpty(), contents(layout) == "delivered BIN00001.L") << c.name;
    }
}

TEST(DeliveredTablesDir, InstalledDataFirstThenTheBuildTreesSysdata) {
    QTemporaryDir temp;
    QDir().mkpath(temp.filePath("build/bin/SYSDATA"));
    EXPECT_EQ(deliveredTablesDir(temp.filePath("build/bin")), temp.filePath("build/bin/SYSDATA"));
    QDir().mkpath(temp.filePath("usr/bin"));
    QDir().mkpath(temp.filePath("usr/share/velmontra/sysdata"));
    EXPECT_EQ(deliveredTablesDir(temp.filePath("usr/bin")),
              temp.filePath("usr/share/velmontra/sysdata"));
}

// Each kind of data root gets the delivered tables it lacks when the
// program finds it: the real tables of the build, laid out as installed or
// as in the build tree.
struct RootCase {
    const char* name;
    bool homeSet;      // VELMONTRA_HOME names a new folder
    bool buildTree;    // the tables are in bin/sysdata, not share/
    bool portable;     // bin/ holds a sysdata/ of its own
    const char* root;  // where the data root must be, below the temp folder
};

void PrintTo(const RootCase& c, std::ostream* out) {
    *out << c.name;
}

class DataRootSeeding : public ::testing::TestWithParam<RootCase> {
protected:
    // Copies a table of the build with its time set back.
    void deliver(const QString& dir, const char* name, qint64 secondsLater) {
        const QString target = dir + "/" + name;
        QDir().mkpath(dir);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMONTRA_BUILD_SYSDATA "/") + name, target));
        setTime(target, kDelivered.addSecs(secondsLater));
    }

    QTemporaryDir temp;
};

TEST_P(DataRootSeeding, RootGetsTheDeliveredTablesInStep) {
    const RootCase& c = GetParam();
    const QString program = temp.filePath("app/bin");
    const QString delivered =
        c.buildTree ? program + "/sysdata" : temp.filePath("app/share/velmontra/sysdata");
    deliver(delivered, "CSZ.DBF", 0);
    deliver(delivered, "CSZ.CDX", 5);
    deliver(delivered, "LBLTPL.DBF", 0);
    deliver(delivered, "LBLTPL.CDX", 5);
    QDir().mkpath(program);
    if (c.portable) QDir().mkpath(program + "/sysdata");
    const QString rootPath = temp.filePath(c.root);
    write(rootPath + "/sysdata/lbltpl.dbf", "the user's stock");

    EnvGuard xdg("XDG_DATA_HOME", temp.filePath("xdg").toUtf8());
    EnvGuard home("VELMONTRA_HOME", c.homeSet ? temp.filePath("home").toUtf8() : QByteArray());
    const DataRoot root = DataRoot::locate(program);

    EXPECT_EQ(root.path(), rootPath);
    for (const char* name : {"CSZ.DBF", "CSZ.CDX"}) {
        ASSERT_TRUE(QFileInfo::exists(root.sysdataFile(name))) << name;
        EXPECT_EQ(modified(root.sysdataFile(name)), modified(delivered + "/" + name)) << name;
        EXPECT_EQ(contents(root.sysdataFile(name)), contents(delivered + "/" + name)) << name;
    }
    EXPECT_EQ(contents(root.sysdataFile("LBLTPL.DBF")), "the user's stock");
    EXPECT_FALSE(QFileInfo::exists(root.sysdataFile("LBLTPL.CDX")));

    MessageScript messages;
    std::optional<xbase::Table> csz;
    ASSERT_TRUE(openSystemTable(root, SystemTable::Csz, csz));
    EXPECT_EQ(csz->indexState(), xbase::IndexState::Open);
    EXPECT_GT(csz->recordCount(), 60u);
    EXPECT_TRUE(messages.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Roots, DataRootSeeding,
    ::testing::Values(RootCase{"HomeOfAnInstalledProgram", true, false, false, "home"},
                      RootCase{"HomeBesideTheBuildTree", true, true, false, "home"},
                      RootCase{"PortableInstall", false, false, true, "app/bin"},
                      RootCase{"UsersFolder", false, false, false, "xdg/Velmontra"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
