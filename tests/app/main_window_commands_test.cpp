#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/address_main.h"
#include "app/screen_edge.h"
#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"
#include "core/widget_probe.h"
#include "design/preview_form.h"
#include "design/scripted_runner.h"

using namespace vm;
using namespace vm::test;

namespace {

class MainWindowCommandsTest : public ::testing::Test {
protected:
    MainWindowCommandsTest() : root_(dir_.path()) { root_.ensureDirectories(); }

    QString makeFile(const QString& name, const QStringList& lastNames = {}) {
        const QString file = makeAddressFile(QDir(root_.dataDir()).filePath(name), lastNames);
        return file;
    }

    QStringList recentItems(const TAddressMain& window) const {
        QStringList texts;
        for (QAction* a : window.findChildren<QAction*>(QStringLiteral("RecentFile"))) {
            texts << a->text();
        }
        return texts;
    }

    QTemporaryDir dir_;
    DataRoot root_;
};

TEST_F(MainWindowCommandsTest, OnlyADbfFileIsOpened) {
    const QString first = makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript script;
    TAddressMain window(root_);
    window.openAddressFile(first);
    const QString text = QDir(root_.dataDir()).filePath(QStringLiteral("notes.txt"));
    test::put(text, "x");
    script.clear();
    window.openChosenFile(text);
    EXPECT_EQ(QStringList{QStringLiteral("Must be a DBF file")}, script.texts());
    EXPECT_EQ(first, window.session().currentFile());
}

TEST_F(MainWindowCommandsTest, RecentFilesMenuKeepsTheLastFourOpened) {
    QStringList files;
    for (int i = 1; i <= 5; ++i) files << makeFile(QStringLiteral("f%1.dbf").arg(i));
    MessageScript script;
    TAddressMain window(root_);
    for (const QString& f : files) window.openAddressFile(f);
    EXPECT_EQ((QStringList{files[4], files[3], files[2], files[1]}), recentItems(window));
    window.openRecentFile(files[2]);
    EXPECT_EQ((QStringList{files[2], files[4], files[3], files[1]}), recentItems(window));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(MainWindowCommandsTest, KeysWhileEditingAskFirst) {
    makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript script;
    TAddressMain window(root_);
    window.openAddressFile(QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf")));
    QLineEdit* city = window.fieldEdit(QStringLiteral("CITY"));

    QTest::keyClicks(city, QStringLiteral("Rome"));
    ASSERT_TRUE(window.session().isEditing());
    script.answer(false);
    QTest::keyClick(city, Qt::Key_PageDown);
    EXPECT_TRUE(window.session().isEditing());
    script.answer(true);
    QTest::keyClick(city, Qt::Key_PageDown);
    EXPECT_FALSE(window.session().isEditing());
    EXPECT_EQ(QStringLiteral("Rome"), window.session().value(QStringLiteral("CITY")));

    // Alt+Enter saves, then offers another new record.
    window.addRecord();
    window.fieldEdit(QStringLiteral("LNAME"))->setText(QStringLiteral("Baker"));
    script.answer(true);
    QTest::keyClick(city, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(2u, window.session().table()->recordCount());
    EXPECT_TRUE(window.session().isAdding());
    EXPECT_EQ((QStringList{QStringLiteral("Save changes?"), QStringLiteral("Save changes?"),
                           QStringLiteral("Add another record?")}),
              script.texts());
}

TEST_F(MainWindowCommandsTest, SkippedFieldsLeaveTheTabOrderOnlyWhileAdding) {
    makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    {
        MessageScript quiet;
        AddingPreferences p;
        p.skipLastName = p.skipFax = true;
        ASSERT_TRUE(Settings(root_.settingsFile()).writeAdding(p));
        ASSERT_TRUE(Settings(root_.settingsFile())
                        .addRecentFile(QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf"))));
    }
    MessageScript script;
    TAddressMain window(root_);
    window.firstActivation();
    QLineEdit* last = window.fieldEdit(QStringLiteral("LNAME"));
    QLineEdit* fax = window.fieldEdit(QStringLiteral("FAX"));
    QLineEdit* city = window.fieldEdit(QStringLiteral("CITY"));
    window.addRecord();
    EXPECT_FALSE(last->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(fax->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(city->focusPolicy() & Qt::TabFocus);
    window.cancelRecord();
    EXPECT_TRUE(last->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(fax->focusPolicy() & Qt::TabFocus);
}

TEST_F(MainWindowCommandsTest, EscapeInTheMemoAnsweredNoKeepsTheChanges) {
    makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript script;
    TAddressMain window(root_);
    window.openAddressFile(QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf")));
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
    QTest::keyClicks(memo, QStringLiteral("note"));
    ASSERT_TRUE(window.session().isEditing());
    script.answer(false);
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_TRUE(window.session().isEditing());
    EXPECT_EQ(QStringLiteral("note"), memo->toPlainText());
    script.answer(true);
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_FALSE(window.session().isEditing());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

TEST_F(MainWindowCommandsTest, DoubleClickStartsAnEdit) {
    makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript script;
    TAddressMain window(root_);
    window.openAddressFile(QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf")));
    struct Case {
        const char* name;
        bool viewport;
    };
    for (const Case c : {Case{"EditFAX", false}, Case{"Memo", true}}) {
        auto* control = window.findChild<QAbstractScrollArea*>(QLatin1String(c.name));
        QWidget* target =
            control ? control->viewport() : window.findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(nullptr, target) << c.name;
        QTest::mouseDClick(target, Qt::LeftButton);
        EXPECT_TRUE(window.session().isEditing()) << c.name;
        EXPECT_FALSE(window.session().isAdding()) << c.name;
        window.cancelRecord();
    }
}

TEST_F(MainWindowCommandsTest, PrintCurrentRecordPrintsTheRecordShown) {
    makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams"), QStringLiteral("Brown")});
    MessageScript script;
    TAddressMain window(root_);
    QAction* item = window.findChild<QAction*>(QStringLiteral("PrintCurrent"));
    ASSERT_NE(nullptr, item);
    EXPECT_FALSE(item->isEnabled());  // no file yet
    window.openAddressFile(QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf")));
    window.nextRecord();
    ASSERT_TRUE(item->isEnabled());
    const std::uint32_t shown = window.session().table()->recNo();

    // The dialog previews the record shown; the preview is closed at once.
    ScriptedRunner runner;
    std::vector<QString> previewed;
    runner.steps = {
        [](QDialog& dialog) {
            dialog.show();
            clickButton(dialog, "Previewbutton");
            return false;
        },
        [](QDialog& status) { return runStatus(status); },
        [&](QDialog& preview) {
            previewed = dynamic_cast<TPreviewForm&>(preview).job().pages.at(0).texts();
            return false;
        },
    };
    item->trigger();
    EXPECT_EQ((QStringList{"vm::TPrintCurrentRecord", "vm::TPrintStatus", "vm::TPreviewForm"}),
              runner.opened);
    EXPECT_NE(std::find(previewed.begin(), previewed.end(), QStringLiteral("Brown")),
              previewed.end());
    EXPECT_EQ(shown, window.session().table()->recNo());
    EXPECT_EQ(QStringLiteral("Brown"), window.fieldEdit(QStringLiteral("LNAME"))->text());
}

TEST(PositionAfterResize, MovesToTheEdgeOnlyWhatSticksOut) {
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        QRect frame;
        QPoint expected;
    };
    const Case cases[] = {
        {QRect(100, 100, 500, 500), QPoint(100, 100)},   // fits
        {QRect(600, 100, 500, 500), QPoint(0, 100)},     // past the right edge
        {QRect(100, 400, 500, 500), QPoint(100, 0)},     // past the bottom edge
        {QRect(600, 400, 500, 500), QPoint(0, 0)},       // both
        {QRect(-10, -10, 1200, 900), QPoint(-10, -10)},  // left and top not positive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, positionAfterResize(c.frame, screen))
            << c.frame.x() << "," << c.frame.y();
    }
}

}  // namespace

TEST_F(MainWindowCommandsTest, PrintLettersAndTheLettersToolOpenThePrintLettersWindow) {
    makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams"), QStringLiteral("Brown")});
    MessageScript script;
    TAddressMain window(root_);
    QAction* item = window.findChild<QAction*>(QStringLiteral("PrintLetters"));
    ASSERT_NE(nullptr, item);
    EXPECT_FALSE(item->isEnabled());  // no file yet
    window.openAddressFile(QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf")));
    window.nextRecord();
    ASSERT_TRUE(item->isEnabled());

    ScriptedRunner runner;
    QStringList titles;
    const auto close = [&](QDialog& dialog) {
        titles << dialog.windowTitle();
        return false;
    };
    runner.steps = {close, close};
    item->trigger();
    clickButton(window, "LettersButton");
    EXPECT_EQ((QStringList{"vm::TvLLetters", "vm::TvLLetters"}), runner.opened);
    EXPECT_EQ((QStringList{"Print Letters", "Print Letters"}), titles);
    EXPECT_EQ(QStringLiteral("Brown"), window.fieldEdit(QStringLiteral("LNAME"))->text());
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(MainWindowCommandsTest, ImportExportAndUtilityCommandsOpenTheirWindows) {
    makeFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams"), QStringLiteral("Brown")});
    MessageScript script;
    TAddressMain window(root_);
    window.openAddressFile(QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf")));
    window.nextRecord();

    ScriptedRunner runner;
    QStringList opened;
    const auto close = [&](QDialog& dialog) {
        opened << dialog.objectName();
        return false;
    };
    const std::pair<const char*, const char*> commands[] = {
        {"ImportASCII", "TAsciiImport"},
        {"ImportDBF", "TDBFImport"},
        {"ImportOlder1", "TImportOlder"},
        {"ImportOlder2", "TImportOlder"},
        {"FileExport", "TCopyOut"},
        {"UtilCountZip", "TCountZipCodes"},
        {"UtilDuplicates", "TDupCheck"},
        {"UtilConvertCase", "TConvertToUpper"},
        {"UtilDeleteRecords", "TDeleteRecords"},
        {"UtilReplace", "TSearchAndReplace"},
    };
    for (const auto& [action, dialog] : commands) {
        opened.clear();
        runner.steps = {close, close, close};
        QAction* item = window.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(nullptr, item) << action;
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
        EXPECT_TRUE(opened.contains(QLatin1String(dialog)))
            << action << ": " << opened.join(", ").toStdString();
    }
    opened.clear();
    runner.steps = {close};
    clickButton(window, "DialPhone1");
    EXPECT_EQ(QStringList{QStringLiteral("TVLDialer")}, opened);
    EXPECT_EQ(QStringList(), script.texts());
}
