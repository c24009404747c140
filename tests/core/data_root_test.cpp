#include "core/data_root.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>

#include "core/dialog_placement.h"
#include "core/messages.h"
#include "core/system_tables.h"
#include "test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

void touch(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(DataRoot, ChoosesHomeThenPortableThenUserDirectory) {
    QTemporaryDir temp;
    const QString program = temp.filePath("bin"), installed = temp.filePath("share/sysdata");
    touch(program + "/SYSDATA/LBLTPL.DBF");
    touch(installed + "/CSZ.DBF", "installed");
    {
        QFile old(installed + "/CSZ.DBF");
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        old.setFileTime(QDateTime::currentDateTime().addDays(-3),
                        QFileDevice::FileModificationTime);
    }
    touch(installed + "/LBLTPL.DBF", "installed");
    EnvGuard xdg("XDG_DATA_HOME", temp.filePath("xdg").toUtf8());
    {
        EnvGuard home("VELMONTRA_HOME", temp.filePath("home").toUtf8());
        EXPECT_EQ(DataRoot::locate(program).path(), temp.filePath("home"));
    }
    EnvGuard home("VELMONTRA_HOME", QByteArray());
    const DataRoot portable = DataRoot::locate(program);
    EXPECT_EQ(portable.path(), program);
    EXPECT_EQ(portable.sysdataFile("lbltpl.dbf"), program + "/SYSDATA/LBLTPL.DBF");

    // An installed program: the user's directory, seeded without overwriting.
    const QString system = temp.filePath("usr/bin");
    QDir().mkpath(system);
    touch(temp.filePath("xdg/Velmontra/sysdata/LBLTPL.DBF"), "user's own");
    const DataRoot user = DataRoot::locate(system, installed);
    EXPECT_EQ(user.path(), temp.filePath("xdg/Velmontra"));
    EXPECT_EQ(contents(user.sysdataFile("CSZ.DBF")), "installed");
    EXPECT_EQ(QFileInfo(user.sysdataFile("CSZ.DBF")).lastModified().toSecsSinceEpoch(),
              QFileInfo(installed + "/CSZ.DBF").lastModified().toSecsSinceEpoch());
    EXPECT_EQ(contents(user.sysdataFile("LBLTPL.DBF")), "user's own");
    EXPECT_TRUE(user.ensureDirectories());
    EXPECT_TRUE(QFileInfo(user.dataDir()).isDir());
}

TEST(DataRoot, FindsExistingNamesInAnyLetterCase) {
    QTemporaryDir temp;
    touch(temp.filePath("Data/ADD0001.DBF"));
    const DataRoot root(temp.path());
    EXPECT_EQ(root.file("DATA/add0001.dbf"), temp.filePath("Data/ADD0001.DBF"));
    EXPECT_EQ(root.file("DATA/add0002.dbf"), temp.filePath("Data/add0002.dbf"));
    EXPECT_EQ(root.settingsFile(), temp.filePath("VELMON.ini"));
}

TEST(Messages, ScriptAnswersInOrderAndRecordsEverything) {
    MessageScript outer(true);
    {
        MessageScript script;
        script.answer(true).answer(false);
        inform("Done");
        EXPECT_TRUE(ask("Delete?", "DELETE"));
        EXPECT_FALSE(askNoDefault("Overwrite?", "Warning"));
        EXPECT_FALSE(ask("Again?", "Add"));  // no answers left: the fallback
        ASSERT_EQ(script.shown().size(), 4u);
        EXPECT_EQ(script.shown()[0].caption, "Information");
        EXPECT_EQ(script.shown()[2].kind, MessageKind::AskNoDefault);
        EXPECT_EQ(script.texts(), QStringList({"Done", "Delete?", "Overwrite?", "Again?"}));
    }
    EXPECT_TRUE(ask("Outer?", "Save"));
    EXPECT_EQ(outer.texts(), QStringList({"Outer?"}));
}

TEST(DialogPlacement, CentresOverTheMainWindowOrTheScreen) {
    QMainWindow main;
    main.setGeometry(100, 100, 601, 400);
    main.show();
    QDialog dialog;
    dialog.resize(200, 100);
    centreDialog(&dialog, &main);
    const QRect frame = main.frameGeometry();
    EXPECT_EQ(dialog.pos().x(),
              frame.left() + (frame.width() - dialog.frameGeometry().width()) / 2);
    EXPECT_EQ(dialog.pos().y(),
              frame.top() + (frame.height() - dialog.frameGeometry().height()) / 2);
    main.showMaximized();
    centreDialog(&dialog, &main);
    const QRect screen = main.screen()->geometry();
    EXPECT_EQ(dialog.pos().x(),
              screen.left() + (screen.width() - dialog.frameGeometry().width()) / 2);
}

TEST(DataRoot, FirstStartHoldsTheSixSystemTables) {
    QTemporaryDir temp;
    EnvGuard xdg("XDG_DATA_HOME", temp.filePath("xdg").toUtf8());
    EnvGuard home("VELMONTRA_HOME", QByteArray());
    QDir().mkpath(temp.filePath("usr/bin"));
    const DataRoot root = DataRoot::locate(temp.filePath("usr/bin"), VELMONTRA_BUILD_SYSDATA);
    MessageScript messages;
    ASSERT_TRUE(populateDataRoot(root)) << messages.texts().join("; ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
    for (const char* name :
         {"LETTER.DBF", "REPORT.DBF", "ENVELOPE.DBF", "LABEL.DBF", "LBLTPL.DBF", "CSZ.DBF"}) {
        EXPECT_TRUE(QFileInfo::exists(root.sysdataFile(name))) << name;
    }
    std::optional<xbase::Table> csz;
    ASSERT_TRUE(openSystemTable(root, SystemTable::Csz, csz));
    EXPECT_GT(csz->recordCount(), 60u);
    EXPECT_EQ(csz->indexState(), xbase::IndexState::Open);
    EXPECT_TRUE(QFileInfo(root.dataDir()).isDir());
}
