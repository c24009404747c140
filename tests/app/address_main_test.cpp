#include "app/address_main.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

class AddressMainTest : public ::testing::Test {
protected:
    AddressMainTest() : root_(dir_.path()) { root_.ensureDirectories(); }

    QString dataFile(const QString& name) const { return QDir(root_.dataDir()).filePath(name); }

    // An address file in DATA/ holding these last names, made the recent file.
    QString makeRecentFile(const QString& name, const QStringList& lastNames) {
        const QString file = makeAddressFile(dataFile(name), lastNames);
        EXPECT_TRUE(Settings(root_.settingsFile()).addRecentFile(file));
        return file;
    }

    std::unique_ptr<TAddressMain> startedWindow() {
        auto window = std::make_unique<TAddressMain>(root_);
        window->firstActivation();
        return window;
    }

    template <typename T>
    static T* child(const QObject& window, const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }

    static QString lastName(const TAddressMain& window) {
        return window.fieldEdit(QStringLiteral("LNAME"))->text();
    }

    QTemporaryDir dir_;
    DataRoot root_;
};

TEST_F(AddressMainTest, FirstStartMakesAndOpensTheFirstFile) {
    MessageScript script;
    auto window = startedWindow();
    EXPECT_TRUE(script.shown().empty());
    const QString file = dataFile(QStringLiteral("add0001.DBF"));
    ASSERT_TRUE(window->session().isOpen());
    EXPECT_EQ(file, window->session().currentFile());
    EXPECT_EQ(26u, window->session().table()->tags().size());

    auto* stack = child<QStackedWidget>(*window, "ClientStack");
    EXPECT_EQ(QStringLiteral("ClientPanel"), stack->currentWidget()->objectName());
    EXPECT_TRUE(child<QPushButton>(*window, "AddButton")->isEnabled());
    for (const char* name : {"EditButton", "DeleteButton", "FirstButton", "NextButton"}) {
        EXPECT_FALSE(child<QPushButton>(*window, name)->isEnabled()) << name;
    }
    EXPECT_EQ(QStringLiteral("Sorted by Last Name"), child<QLabel>(*window, "SortStatus")->text());
    // The opened file is listed after the Exit item.
    QAction* recent = child<QAction>(*window, "RecentFile");
    ASSERT_NE(nullptr, recent);
    EXPECT_EQ(file, recent->text());
}

TEST_F(AddressMainTest, NoDataPanelShowsWhileNoFileIsOpen) {
    {
        MessageScript quiet;
        ASSERT_TRUE(Settings(root_.settingsFile()).writeRecentFiles({dataFile("gone.dbf")}));
    }
    MessageScript script;
    auto window = startedWindow();
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_EQ(2u, script.shown().size());
    auto* stack = child<QStackedWidget>(*window, "ClientStack");
    auto* panel = child<QLabel>(*window, "NoDataPanel");
    EXPECT_EQ(panel, stack->currentWidget());
    EXPECT_EQ(QStringLiteral("Please Open or Create a Velmontra Address file"), panel->text());
    EXPECT_TRUE(panel->font().bold());
    EXPECT_TRUE(panel->font().italic());
    EXPECT_FALSE(child<QPushButton>(*window, "AddButton")->isEnabled());
}

TEST_F(AddressMainTest, MenusAndToolsCarryTheirCaptionsAndShortcuts) {
    MessageScript quiet;
    TAddressMain window(root_);
    EXPECT_EQ(QStringLiteral("TAddressMain"), window.objectName());
    EXPECT_EQ(QStringLiteral("Velmontra"), window.windowTitle());
    struct Item {
        const char* name;
        const char* text;
        const char* shortcut;
    };
    const Item items[] = {
        {"FileNew", "&New Address Database", ""},
        {"FileOpen", "&Open Address DataBase", ""},
        {"FileBrowse", "&Browse", "Ctrl+B"},
        {"FileSearch", "&Search", "Ctrl+S"},
        {"ImportDBF", "Import from &DBF File", ""},
        {"ImportOlder2", "Import from Velmontra 2.x DBF", ""},
        {"FileExport", "&Export ", ""},
        {"FileSetFilter", "Set &Filter", "Ctrl+F"},
        {"FileRebuild", "&Rebuild Indexes for this file", ""},
        {"FileSystemRebuild", "Rebuild S&ystem File indexes", ""},
        {"FilePreferences", "Pre&ferences", ""},
        {"FileExit", "E&xit ", ""},
        {"EditUndo", "&Undo typing", "Ctrl+Z"},
        {"RecordFirst", "&First", "Ctrl+Up"},
        {"RecordPrior", "&Previous", "Ctrl+Left"},
        {"RecordNext", "&Next", "Ctrl+Right"},
        {"RecordLast", "&Last", "Ctrl+Down"},
        {"RecordClone", "Create a Duplicate &Record (Clone)", ""},
        {"UtilStateZip", "Check && Repair &State and Zip Codes", ""},
        {"PrintLabels", "Print &Labels", "Ctrl+L"},
        {"PrintLetters", "Print Le&tters", "Ctrl+T"},
        {"PrintEnvelopes", "Print &Envelopes", "Ctrl+E"},
        {"PrintReports", "Print &Reports", "Ctrl+R"},
        {"PrintCurrent", "Print C&urrent Record", "Ctrl+P"},
        {"HelpAbout", "&About...", ""},
    };
    for (const Item& item : items) {
        QAction* action = child<QAction>(window, item.name);
        if (!action) continue;
        EXPECT_EQ(QString::fromLatin1(item.text), action->text()) << item.name;
        EXPECT_EQ(QString::fromLatin1(item.shortcut), action->shortcut().toString()) << item.name;
    }
    // Without a file the import, export and utility commands are off, but
    // for the older files' imports, which say that a file is needed.
    for (const char* name : {"ImportDBF", "ImportASCII", "FileExport", "UtilCountZip",
                             "UtilDuplicates", "UtilReplace"}) {
        EXPECT_FALSE(child<QAction>(window, name)->isEnabled()) << name;
    }
    for (const char* name : {"ImportOlder1", "ImportOlder2"}) {
        MessageScript script;
        QAction* item = child<QAction>(window, name);
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
        EXPECT_EQ(QStringList{QStringLiteral("You need to have a database file open first")},
                  script.texts())
            << name;
    }

    // The tool buttons of ready commands follow their menu items (off
    // without a file).
    for (const auto& [tool, item] :
         {std::pair{"LabelsButton", "PrintLabels"}, std::pair{"LettersButton", "PrintLetters"},
          std::pair{"EnvelopesButton", "PrintEnvelopes"},
          std::pair{"ReportsButton", "PrintReports"}}) {
        auto* button = child<QToolButton>(window, tool);
        EXPECT_FALSE(button->isEnabled()) << tool;
        child<QAction>(window, item)->setEnabled(true);
        EXPECT_TRUE(button->isEnabled()) << tool;
    }

    auto* filter = child<QToolButton>(window, "FilterButton");
    EXPECT_EQ(QStringLiteral("Filter"), filter->text());
    EXPECT_EQ(QStringLiteral("Click here or press CTRL+F to set or change a filter"),
              filter->toolTip());
    EXPECT_FALSE(child<QMenu>(window, "EditMenu")->menuAction()->isVisible());
    EXPECT_EQ(QStringLiteral("State or Prov"),
              window.fieldEdit(QStringLiteral("STATE"))->accessibleName());
    EXPECT_TRUE(child<QAction>(window, "HelpAbout")->isEnabled());
}

TEST_F(AddressMainTest, EveryDataControlAndButtonHasAPopUpText) {
    MessageScript quiet;
    TAddressMain window(root_);
    std::vector<QWidget*> controls;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->objectName().startsWith(QStringLiteral("Edit"))) controls.push_back(edit);
    }
    EXPECT_EQ(19u, controls.size());
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->parentWidget()->objectName() == QStringLiteral("BottomBar")) controls.push_back(b);
    }
    controls.push_back(child<QPlainTextEdit>(window, "Memo"));
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->whatsThis().isEmpty()) << control->objectName().toStdString();
        EXPECT_EQ(Qt::CustomContextMenu, control->contextMenuPolicy())
            << control->objectName().toStdString();
    }
}

TEST_F(AddressMainTest, NavigationMovesAndStaysAtTheEnds) {
    makeRecentFile(QStringLiteral("a.dbf"),
                   {QStringLiteral("Brown"), QStringLiteral("Adams"), QStringLiteral("Clark")});
    MessageScript quiet;
    auto window = startedWindow();
    ASSERT_TRUE(window->session().isOpen());
    EXPECT_EQ(QStringLiteral("Adams"), lastName(*window));

    window->priorRecord();
    EXPECT_EQ(QStringLiteral("Adams"), lastName(*window));
    EXPECT_EQ(1, window->beeps());
    window->nextRecord();
    EXPECT_EQ(QStringLiteral("Brown"), lastName(*window));
    window->lastRecord();
    EXPECT_EQ(QStringLiteral("Clark"), lastName(*window));
    window->nextRecord();
    EXPECT_EQ(QStringLiteral("Clark"), lastName(*window));
    EXPECT_EQ(2, window->beeps());

    // Page Up and Page Down page through the records; with Ctrl to the ends.
    QWidget* edit = window->fieldEdit(QStringLiteral("CITY"));
    QTest::keyClick(edit, Qt::Key_PageUp);
    EXPECT_EQ(QStringLiteral("Brown"), lastName(*window));
    QTest::keyClick(edit, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("Adams"), lastName(*window));
    QTest::keyClick(edit, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("Clark"), lastName(*window));
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(QStringLiteral("Clark"), lastName(*window));
    EXPECT_EQ(3, window->beeps());
}

TEST_F(AddressMainTest, EscapeWhileAddingAnsweredYesLeavesNoRecord) {
    makeRecentFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript script;
    auto window = startedWindow();
    window->addRecord();
    auto* save = child<QPushButton>(*window, "SaveButton");
    EXPECT_FALSE(save->isHidden());
    EXPECT_TRUE(child<QPushButton>(*window, "AddButton")->isHidden());
    EXPECT_FALSE(child<QPushButton>(*window, "NextButton")->isEnabled());
    EXPECT_TRUE(lastName(*window).isEmpty());

    QLineEdit* last = window->fieldEdit(QStringLiteral("LNAME"));
    QTest::keyClicks(last, QStringLiteral("Zed"));
    script.answer(false);
    QTest::keyClick(last, Qt::Key_Escape);
    EXPECT_TRUE(window->session().isEditing());
    EXPECT_EQ(QStringLiteral("Zed"), lastName(*window));

    script.answer(true);
    QTest::keyClick(last, Qt::Key_Escape);
    EXPECT_FALSE(window->session().isEditing());
    EXPECT_EQ(1u, window->session().table()->recordCount());
    EXPECT_EQ(QStringLiteral("Adams"), lastName(*window));
    EXPECT_TRUE(child<QPushButton>(*window, "NextButton")->isEnabled());
    EXPECT_TRUE(save->isHidden());
    EXPECT_EQ((QStringList{QStringLiteral("Cancel changes?"), QStringLiteral("Cancel changes?")}),
              script.texts());
}

TEST_F(AddressMainTest, TypingStartsAnEditAndSaveWritesTheEdits) {
    makeRecentFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    MessageScript script;
    auto window = startedWindow();
    QLineEdit* city = window->fieldEdit(QStringLiteral("CITY"));
    QTest::keyClicks(city, QStringLiteral("Boston"));
    ASSERT_TRUE(window->session().isEditing());
    child<QPlainTextEdit>(*window, "Memo")->setPlainText(QStringLiteral("12345678"));
    QTest::keyClick(city, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(window->session().isEditing());
    EXPECT_EQ(QStringLiteral("Boston"), window->session().value(QStringLiteral("CITY")));
    EXPECT_EQ(QStringLiteral("12345678 "), window->session().memo());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(AddressMainTest, DeleteAsksAndMovesBack) {
    makeRecentFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams"), QStringLiteral("Baker")});
    MessageScript script;
    auto window = startedWindow();
    window->lastRecord();
    script.answer(false);
    window->deleteRecord();
    EXPECT_EQ(QStringLiteral("Baker"), lastName(*window));
    script.answer(true);
    window->deleteRecord();
    EXPECT_EQ(QStringLiteral("Adams"), lastName(*window));
    ASSERT_EQ(2u, script.shown().size());
    EXPECT_EQ(QStringLiteral("DELETE"), script.shown()[1].caption);
    EXPECT_EQ(QStringLiteral("Delete this record?"), script.shown()[1].text);
}

TEST_F(AddressMainTest, AddCarriesForwardWhatThePreferencesSay) {
    makeRecentFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    {
        MessageScript quiet;
        Settings settings(root_.settingsFile());
        AddingPreferences p;
        p.carryCity = true;
        p.defaultCountry = QStringLiteral("USA");
        ASSERT_TRUE(settings.writeAdding(p));
    }
    MessageScript script;
    auto window = startedWindow();
    window->editRecord();
    window->fieldEdit(QStringLiteral("CITY"))->setText(QStringLiteral("Boston"));
    window->fieldEdit(QStringLiteral("ORG"))->setText(QStringLiteral("Acme"));
    window->saveRecord();

    window->addRecord();
    EXPECT_EQ(QStringLiteral("Boston"), window->fieldEdit(QStringLiteral("CITY"))->text());
    EXPECT_EQ(QStringLiteral("USA"), window->fieldEdit(QStringLiteral("COUNTRY"))->text());
    EXPECT_TRUE(window->fieldEdit(QStringLiteral("ORG"))->text().isEmpty());
    window->fieldEdit(QStringLiteral("LNAME"))->setText(QStringLiteral("Baker"));
    window->saveRecord();
    EXPECT_EQ(2u, window->session().table()->recordCount());
    EXPECT_EQ(QStringLiteral("Baker"), window->session().value(QStringLiteral("LNAME")));
    EXPECT_EQ(QStringLiteral("Boston"), window->session().value(QStringLiteral("CITY")));
}

}  // namespace

TEST_F(AddressMainTest, ClosingWithAnUnsavedEditAsksToSave) {
    makeRecentFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams")});
    struct Case {
        Answer answer;
        bool closes;
        const char* cityAfter;
    };
    const Case cases[] = {
        {Answer::Cancel, false, ""}, {Answer::No, true, ""}, {Answer::Yes, true, "Boston"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        MessageScript script;
        auto window = startedWindow();
        QTest::keyClicks(window->fieldEdit(QStringLiteral("CITY")), QStringLiteral("Boston"));
        ASSERT_TRUE(window->session().isEditing());
        script.answer(c.answer);
        EXPECT_EQ(window->close(), c.closes);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("Save changes?"));
        EXPECT_EQ(script.shown()[0].kind, MessageKind::AskYesNoCancel);
        if (!c.closes) {
            EXPECT_TRUE(window->session().isEditing());  // nothing lost
            window->cancelRecord();
            continue;
        }
        window.reset();
        std::optional<xbase::Table> t = address_file::openTableFile(dataFile("a.dbf"));
        ASSERT_TRUE(t);
        t->go(1);
        EXPECT_EQ(t->getString("CITY"), std::string(c.cityAfter));
        if (c.answer == Answer::Yes) {  // put it back for the next case
            t->setString("CITY", "");
            t->commit();
        }
    }
}

TEST_F(AddressMainTest, DeletingTheFirstRecordLeavesTheNextOneCurrent) {
    makeRecentFile(QStringLiteral("a.dbf"), {QStringLiteral("Adams"), QStringLiteral("Baker")});
    MessageScript script;
    auto window = startedWindow();
    window->firstRecord();
    script.answer(true).answer(true);
    window->deleteRecord();
    EXPECT_EQ(QStringLiteral("Baker"), lastName(*window));
    window->deleteRecord();
    EXPECT_FALSE(window->session().hasCurrent());
}

// The caption names the path the last open tried, also when it failed;
// a command that opens nothing leaves it.
TEST_F(AddressMainTest, CaptionNamesThePathOfEveryOpen) {
    const QString first = makeRecentFile(QStringLiteral("first.dbf"), {QStringLiteral("Adams")});
    const QString second = makeAddressFile(dataFile(QStringLiteral("second.dbf")), {});
    const QString gone = dataFile(QStringLiteral("gone.dbf"));
    const QString notes = dataFile(QStringLiteral("notes.txt"));
    put(notes, "x");
    MessageScript script;
    TAddressMain window(root_);
    EXPECT_EQ(QStringLiteral("Velmontra"), window.windowTitle());

    struct Step {
        const char* what;
        std::function<void()> run;
        QString path;
        bool open;
    };
    const Step steps[] = {
        {"start", [&] { window.firstActivation(); }, first, true},
        {"open", [&] { window.openAddressFile(second); }, second, true},
        {"failed open", [&] { window.openAddressFile(gone); }, gone, false},
        {"not a DBF", [&] { window.openChosenFile(notes); }, gone, false},
        {"recent file", [&] { window.openRecentFile(first); }, first, true},
        {"recent file gone: the one before again", [&] { window.openRecentFile(gone); }, first,
         true},
        {"chosen file", [&] { window.openChosenFile(second); }, second, true},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(QStringLiteral("Velmontra - ") + step.path, window.windowTitle()) << step.what;
        EXPECT_EQ(step.open, window.session().isOpen()) << step.what;
    }
}
