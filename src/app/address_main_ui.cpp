// Building the main window: menus, tool bar, the record panels, the bottom
// bar and the no-data panel.
#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/address_main.h"
#include "core/code_page_validator.h"
#include "core/help_calls.h"
#include "core/whats_this.h"
#include "records/sort_orders.h"

namespace vm {

namespace {

// Builds the widgets of the main window for TAddressMain: the menu bar, the tool bar, the name
// panel, the address and memo pages, the bottom button bar and a stacked client area that shows
// either a no-data label or the record view. buildMenus must run before buildToolBar, because the
// tool bar looks up fileMenu_, printMenu_ and setFilterItem_ to link its buttons to menu actions.
// While the menus and buttons are built, they are sorted into the lists readyActions_,
// openActions_, filteredActions_ and readyWidgets_, so their enabled state can be set as a group.
// Every record field goes through addEdit, which gives it one shared validator and this window as
// its event filter, and records it in edits_. The object names set here ("Edit" plus the field,
// and the button names) are the same keys that whatsThisTexts uses for its help texts.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

// Returns the help text for each control, keyed by object name. The keys have to match the names
// set by addEdit ("Edit" plus the field, such as "EditZIP") and by the button and tool tables
// below, or a control gets no text.
std::map<QString, QString> TAddressMain::whatsThisTexts() {
    const std::pair<const char*, const char*> texts[] = {
        {"EditLNAME", "The person's last name. The file is sorted by it at first."},
        {"EditFNAME", "The person's first name."},
        {"EditMIDDLE", "The middle initial, kept in capitals."},
        {"EditPREFIX", "A prefix such as Mr., Mrs. or Dr."},
        {"EditTITLE", "The person's job title."},
        {"EditORG", "The company or organization."},
        {"EditSTREET", "The first line of the street address."},
        {"EditSTREET2", "A second address line: suite, apartment or mail stop."},
        {"EditCITY", "The city."},
        {"EditSTATE", "The state or province."},
        {"EditZIP", "The ZIP or postal code."},
        {"EditCOUNTRY", "The country; leave it empty for addresses at home."},
        {"EditPHONE", "The first phone number."},
        {"EditPHONE2", "A second phone number."},
        {"EditFAX", "The fax number."},
        {"EditEMAIL", "The e-mail address."},
        {"EditCODES", "Your own code letters, for picking groups of records with a filter."},
        {"EditUSER1", "A comment of your own."},
        {"EditUSER2", "A second comment of your own."},
        {"DisplayDate", "The date stored with the record."},
        {"Tagged", "Ticked when the record is tagged for printing or exporting."},
        {"Memo", "Notes of any length about this person. Typing here starts editing."},
        {"ExitButton", "Closes the program. A record being edited is not saved."},
        {"FirstButton", "Goes to the first record (Ctrl+Page Up)."},
        {"PriorButton", "Goes to the previous record (Page Up)."},
        {"NextButton", "Goes to the next record (Page Down)."},
        {"LastButton", "Goes to the last record (Ctrl+Page Down)."},
        {"AddButton", "Starts a new record."},
        {"EditButton", "Lets you change the record shown. Typing into a field does the same."},
        {"SaveButton", "Saves the record (Ctrl+Enter)."},
        {"CancelButton", "Drops the changes to the record (Escape)."},
        {"DeleteButton", "Deletes the record shown, after asking."},
        {"ClearFilterButton", "Shows all records again."},
        {"DateButton", "Picks the date stored with the record from a calendar."},
        {"DialPhone1", "Dials the first phone number through the modem."},
        {"DialPhone2", "Dials the second phone number through the modem."},
        {"SearchMemo", "Finds the first record whose memo holds the text you give."},
        {"FindNext", "Finds the next record whose memo holds the same text."},
        {"TabSet", "Switches between the address fields and the memo."},
        {"LabelsButton", "Prints or designs mailing labels (Ctrl+L)."},
        {"LettersButton", "Prints or designs form letters (Ctrl+T)."},
        {"EnvelopesButton", "Prints or designs envelopes (Ctrl+E)."},
        {"ReportsButton", "Prints or designs reports (Ctrl+R)."},
        {"BrowseButton", "Shows the records as a table (Ctrl+B)."},
        {"SearchButton", "Finds a record by the value of the current order (Ctrl+S)."},
        {"FilterButton", "Shows only the records that match what you type (Ctrl+F)."},
        {"WhatsThisButton", "Click it, then click a control to learn what the control does."},
    };
    std::map<QString, QString> map;
    // std::map::emplace keeps the first entry when a name repeats, so a later duplicate in the
    // table would be ignored without any error.
    for (const auto& [name, text] : texts) {
        map.emplace(QLatin1String(name), QString::fromLatin1(text));
    }
    return map;
}

// Callers pass only three arguments for most items, so the declaration gives shortcut a default;
// items built without a key sequence get no shortcut.
QAction* TAddressMain::addItem(QMenu* menu, const QString& text, const char* name,
                               const QKeySequence& shortcut) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// Adds each action to at most one of readyActions_, openActions_ or filteredActions_, by the state
// the action needs. Actions that join no list, such as New, Open, Restore Filter and Preferences,
// keep whatever enabled state they start with.
void TAddressMain::buildMenus() {
    QMenuBar* bar = menuBar();

    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    connect(addItem(fileMenu_, QStringLiteral("&New Address Database"), "FileNew"),
            &QAction::triggered, this, &TAddressMain::newDatabase);
    connect(addItem(fileMenu_, QStringLiteral("&Open Address DataBase"), "FileOpen"),
            &QAction::triggered, this, &TAddressMain::openDatabase);
    QAction* browse = addItem(fileMenu_, QStringLiteral("&Browse"), "FileBrowse",
                              QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction* search = addItem(fileMenu_, QStringLiteral("&Search"), "FileSearch",
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(browse, &QAction::triggered, this, &TAddressMain::browse);
    connect(search, &QAction::triggered, this, &TAddressMain::search);
    // Browse and Search join readyActions_. buildToolBar also finds these two by their object
    // names "FileBrowse" and "FileSearch", so those names must not change.
    readyActions_.insert(readyActions_.end(), {browse, search});
    QMenu* import = fileMenu_->addMenu(QStringLiteral("&Import"));
    import->setObjectName(QStringLiteral("ImportMenu"));
    // Each exchange item captures its command by value, so one importOrExport slot serves every
    // import and export entry.
    auto exchangeItem = [this](QMenu* menu, const QString& text, const char* name,
                               ExchangeCommand command) {
        QAction* item = addItem(menu, text, name);
        connect(item, &QAction::triggered, this, [this, command] { importOrExport(command); });
        return item;
    };
    QAction* importDbf = exchangeItem(import, QStringLiteral("Import from &DBF File"), "ImportDBF",
                                      ExchangeCommand::ImportDbf);
    QAction* importAscii = exchangeItem(import, QStringLiteral("Import from &ASCII File"),
                                        "ImportASCII", ExchangeCommand::ImportAscii);
    // The older files' imports stay usable without a file: they say one is needed.
    exchangeItem(import, QStringLiteral("Import from Velmontra 1.x DBF"), "ImportOlder1",
                 ExchangeCommand::ImportOlder1);
    exchangeItem(import, QStringLiteral("Import from Velmontra 2.x DBF"), "ImportOlder2",
                 ExchangeCommand::ImportOlder2);
    // Only the DBF and ASCII imports join openActions_. The two older imports join no list and
    // stay enabled.
    openActions_.insert(openActions_.end(), {importDbf, importAscii});
    readyActions_.push_back(
        exchangeItem(fileMenu_, QStringLiteral("&Export "), "FileExport", ExchangeCommand::Export));
    fileMenu_->addSeparator();
    // Kept as a member because buildToolBar links the Filter tool to this action directly instead
    // of looking it up by name.
    setFilterItem_ = addItem(fileMenu_, QStringLiteral("Set &Filter"), "FileSetFilter",
                             QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(setFilterItem_, &QAction::triggered, this, &TAddressMain::setFilter);
    QAction* clearFilter = addItem(fileMenu_, QStringLiteral("&Clear Filter"), "FileClearFilter");
    connect(clearFilter, &QAction::triggered, this, &TAddressMain::clearFilter);
    QAction* saveFilter = addItem(fileMenu_, QStringLiteral("&Save Filter"), "FileSaveFilter");
    connect(saveFilter, &QAction::triggered, this, &TAddressMain::saveFilter);
    connect(addItem(fileMenu_, QStringLiteral("&Restore Filter"), "FileRestoreFilter"),
            &QAction::triggered, this, &TAddressMain::restoreFilter);
    QAction* clearTags = addItem(fileMenu_, QStringLiteral("Clear &Tags"), "FileClearTags");
    connect(clearTags, &QAction::triggered, this, &TAddressMain::clearTags);
    openActions_.push_back(clearTags);
    QAction* tagAll = addItem(fileMenu_, QStringLiteral("&Tag All Filter Matches"), "FileTagAll");
    connect(tagAll, &QAction::triggered, this, &TAddressMain::tagAllFilterMatches);
    // This is an assignment, not an append, so the list holds exactly these three actions. Set
    // Filter and Restore Filter are not in it.
    filteredActions_ = {clearFilter, saveFilter, tagAll};
    fileMenu_->addSeparator();
    QAction* rebuild =
        addItem(fileMenu_, QStringLiteral("&Rebuild Indexes for this file"), "FileRebuild");
    connect(rebuild, &QAction::triggered, this, &TAddressMain::rebuildIndexes);
    openActions_.push_back(rebuild);
    // The system rebuild and Preferences join no list, so they work with or without an open file.
    connect(addItem(fileMenu_, QStringLiteral("Rebuild S&ystem File indexes"), "FileSystemRebuild"),
            &QAction::triggered, this, &TAddressMain::rebuildSystemIndexes);
    connect(addItem(fileMenu_, QStringLiteral("Pre&ferences"), "FilePreferences"),
            &QAction::triggered, this, &TAddressMain::preferences);
    fileMenu_->addSeparator();
    exitItem_ = addItem(fileMenu_, QStringLiteral("E&xit "), "FileExit");
    connect(exitItem_, &QAction::triggered, this, &QWidget::close);
    exitSeparator_ = fileMenu_->addSeparator();

    editMenu_ = bar->addMenu(QStringLiteral("Ed&it"));
    editMenu_->setObjectName(QStringLiteral("EditMenu"));
    // Only the Edit menu's title is hidden here. Its four actions still exist, and their slots act
    // on whichever edit focusedEditCommand picks.
    editMenu_->menuAction()->setVisible(false);
    connect(addItem(editMenu_, QStringLiteral("&Undo typing"), "EditUndo",
                    QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, this, [this] {
                // focusedEditCommand receives one callable for line edits and one for the memo, so
                // the same command serves both kinds of edit.
                focusedEditCommand([](QLineEdit* e) { e->undo(); },
                                   [](QPlainTextEdit* e) { e->undo(); });
            });
    connect(
        addItem(editMenu_, QStringLiteral("Cu&t"), "EditCut", QKeySequence(Qt::CTRL | Qt::Key_X)),
        &QAction::triggered, this, [this] {
            focusedEditCommand([](QLineEdit* e) { e->cut(); }, [](QPlainTextEdit* e) { e->cut(); });
        });
    connect(
        addItem(editMenu_, QStringLiteral("&Copy"), "EditCopy", QKeySequence(Qt::CTRL | Qt::Key_C)),
        &QAction::triggered, this, [this] {
            focusedEditCommand([](QLineEdit* e) { e->copy(); },
                               [](QPlainTextEdit* e) { e->copy(); });
        });
    connect(addItem(editMenu_, QStringLiteral("&Paste"), "EditPaste",
                    QKeySequence(Qt::CTRL | Qt::Key_V)),
            &QAction::triggered, this, [this] {
                focusedEditCommand([](QLineEdit* e) { e->paste(); },
                                   [](QPlainTextEdit* e) { e->paste(); });
            });

    recordMenu_ = bar->addMenu(QStringLiteral("&Record"));
    recordMenu_->setObjectName(QStringLiteral("RecordMenu"));
    QAction* first = addItem(recordMenu_, QStringLiteral("&First"), "RecordFirst",
                             QKeySequence(Qt::CTRL | Qt::Key_Up));
    QAction* prior = addItem(recordMenu_, QStringLiteral("&Previous"), "RecordPrior",
                             QKeySequence(Qt::CTRL | Qt::Key_Left));
    QAction* next = addItem(recordMenu_, QStringLiteral("&Next"), "RecordNext",
                            QKeySequence(Qt::CTRL | Qt::Key_Right));
    QAction* last = addItem(recordMenu_, QStringLiteral("&Last"), "RecordLast",
                            QKeySequence(Qt::CTRL | Qt::Key_Down));
    connect(first, &QAction::triggered, this, &TAddressMain::firstRecord);
    connect(prior, &QAction::triggered, this, &TAddressMain::priorRecord);
    connect(next, &QAction::triggered, this, &TAddressMain::nextRecord);
    connect(last, &QAction::triggered, this, &TAddressMain::lastRecord);
    // The four navigation actions join readyActions_, together with the bottom-bar buttons that
    // readyWidgets_ gets in buildBottomBar.
    readyActions_.insert(readyActions_.end(), {first, prior, next, last});
    recordMenu_->addSeparator();
    // Add, Edit and Delete are kept in members rather than a list, so their enabled state is set
    // one by one.
    addItem_ = addItem(recordMenu_, QStringLiteral("&Add"), "RecordAdd");
    editItem_ = addItem(recordMenu_, QStringLiteral("&Edit"), "RecordEdit");
    deleteItem_ = addItem(recordMenu_, QStringLiteral("&Delete"), "RecordDelete");
    connect(addItem_, &QAction::triggered, this, &TAddressMain::addRecord);
    connect(editItem_, &QAction::triggered, this, &TAddressMain::editRecord);
    connect(deleteItem_, &QAction::triggered, this, &TAddressMain::deleteRecord);
    recordMenu_->addSeparator();
    QAction* copy = addItem(recordMenu_, QStringLiteral("Copy To &Clipboard"), "RecordCopy");
    QAction* clone =
        addItem(recordMenu_, QStringLiteral("Create a Duplicate &Record (Clone)"), "RecordClone");
    connect(copy, &QAction::triggered, this, &TAddressMain::copyToClipboard);
    connect(clone, &QAction::triggered, this, &TAddressMain::cloneRecord);
    readyActions_.insert(readyActions_.end(), {copy, clone});

    sortMenu_ = bar->addMenu(QStringLiteral("&Sort"));
    sortMenu_->setObjectName(QStringLiteral("SortMenu"));
    // sortItems_ is empty only before the first push_back, so only the first order in sortOrders()
    // starts out checked. There is no QActionGroup here, so nothing in this loop makes the checks
    // exclusive.
    for (const SortOrder& order : sortOrders()) {
        QAction* item = sortMenu_->addAction(order.caption);
        item->setObjectName(QStringLiteral("Sort") + order.tag);
        item->setCheckable(true);
        item->setChecked(sortItems_.empty());
        // The name is the caption without its first character.
        connect(item, &QAction::triggered, this, [this, item] { setOrderTo(item->text().mid(1)); });
        sortItems_.push_back(item);
    }

    utilitiesMenu_ = bar->addMenu(QStringLiteral("&Utilities"));
    utilitiesMenu_->setObjectName(QStringLiteral("UtilitiesMenu"));
    // In the menu texts below, "&&" shows a single ampersand and a single "&" marks the mnemonic
    // letter, so "Check && Repair &State" displays as "Check & Repair State" with S underlined.
    struct Utility {
        const char* text;
        const char* name;
        MaintenanceCommand command;
    };
    const Utility utilities[] = {
        {"Count &Zip Codes", "UtilCountZip", MaintenanceCommand::CountZipCodes},
        {"Check && Repair &State and Zip Codes", "UtilStateZip", MaintenanceCommand::CheckStateZip},
        {"Check && Repair &Duplicates", "UtilDuplicates", MaintenanceCommand::CheckDuplicates},
        {"Con&vert Case", "UtilConvertCase", MaintenanceCommand::ConvertCase},
        {"Delete &Records", "UtilDeleteRecords", MaintenanceCommand::DeleteRecords},
        {"&Search && Replace Field Values", "UtilReplace", MaintenanceCommand::SearchAndReplace},
    };
    for (const Utility& utility : utilities) {
        QAction* item = addItem(utilitiesMenu_, QLatin1String(utility.text), utility.name);
        // The command is copied into a local variable so the lambda captures a value instead of a
        // reference to the loop variable.
        const MaintenanceCommand command = utility.command;
        connect(item, &QAction::triggered, this, [this, command] { maintain(command); });
        readyActions_.push_back(item);
    }

    printMenu_ = bar->addMenu(QStringLiteral("&Print"));
    printMenu_->setObjectName(QStringLiteral("PrintMenu"));
    // All five print actions join readyActions_. buildToolBar finds four of them by these object
    // names, so the names are load-bearing.
    QAction* labels = addItem(printMenu_, QStringLiteral("Print &Labels"), "PrintLabels",
                              QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(labels, &QAction::triggered, this, &TAddressMain::printLabels);
    readyActions_.push_back(labels);
    QAction* letters = addItem(printMenu_, QStringLiteral("Print Le&tters"), "PrintLetters",
                               QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(letters, &QAction::triggered, this, &TAddressMain::printLetters);
    readyActions_.push_back(letters);
    QAction* envelopes = addItem(printMenu_, QStringLiteral("Print &Envelopes"), "PrintEnvelopes",
                                 QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(envelopes, &QAction::triggered, this, &TAddressMain::printEnvelopes);
    readyActions_.push_back(envelopes);
    QAction* reports = addItem(printMenu_, QStringLiteral("Print &Reports"), "PrintReports",
                               QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(reports, &QAction::triggered, this, &TAddressMain::printReports);
    readyActions_.push_back(reports);
    QAction* current = addItem(printMenu_, QStringLiteral("Print C&urrent Record"), "PrintCurrent",
                               QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(current, &QAction::triggered, this, &TAddressMain::printCurrentRecord);
    readyActions_.push_back(current);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    // The help functions are free functions. Passing this as the context object still ties the
    // connection's lifetime to the window.
    connect(addItem(help, QStringLiteral("&Contents"), "HelpContents"), &QAction::triggered, this,
            [] { showHelpContents(); });
    connect(addItem(help, QStringLiteral("&Getting Started"), "HelpGettingStarted"),
            &QAction::triggered, this, &TAddressMain::gettingStarted);
    connect(addItem(help, QStringLiteral("&About..."), "HelpAbout"), &QAction::triggered, this,
            &TAddressMain::about);
    connect(addItem(help, QStringLiteral("Search for Help On"), "HelpSearch"), &QAction::triggered,
            this, [] { showHelpSearch(); });
    connect(addItem(help, QStringLiteral("How to Use Help"), "HelpHowTo"), &QAction::triggered,
            this, [] { showHowToUseHelp(); });
}

// Reads fileMenu_, printMenu_ and setFilterItem_, so buildMenus must already have run. If a lookup
// fails, action is null and that tool is never linked or enabled.
void TAddressMain::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    struct Tool {
        const char* text;
        const char* name;
        const char* hint;
    };
    // The object names here are also keys in whatsThisTexts.
    const Tool tools[] = {
        {"Labels", "LabelsButton", "Click here or press CTRL+L to print/design labels"},
        {"Letters", "LettersButton", "Click here or press CTRL+T to print/design letters"},
        {"Envelopes", "EnvelopesButton", "Click here or press CTRL+E to print/design envelopes"},
        {"Reports", "ReportsButton", "Click here or press CTRL+R to print/design reports"},
        {"Browse", "BrowseButton", "Click here or press CTRL+B for a table view of the database"},
        {"Search", "SearchButton", "Click here or press CTRL+S to search for a specific value"},
        {"Filter", "FilterButton", "Click here or press CTRL+F to set or change a filter"},
    };
    for (const Tool& tool : tools) {
        auto* b = new QToolButton(bar);
        b->setText(QString::fromLatin1(tool.text));
        b->setObjectName(QLatin1String(tool.name));
        b->setToolTip(QString::fromLatin1(tool.hint));
        b->setStatusTip(QString::fromLatin1(tool.hint));
        // Their windows come later.
        b->setEnabled(false);
        bar->addWidget(b);
        // The tools that have their commands run the menu item's action and
        // follow its enabled state.
        QAction* action = nullptr;
        // Each of the seven names in the table matches one branch below, so each tool is given an
        // action. findChild returns null if an object name was changed, which leaves that tool
        // unlinked.
        if (QLatin1String(tool.name) == QLatin1String("BrowseButton")) {
            action = fileMenu_->findChild<QAction*>(QStringLiteral("FileBrowse"));
        } else if (QLatin1String(tool.name) == QLatin1String("SearchButton")) {
            action = fileMenu_->findChild<QAction*>(QStringLiteral("FileSearch"));
        } else if (QLatin1String(tool.name) == QLatin1String("FilterButton")) {
            action = setFilterItem_;
        } else if (QLatin1String(tool.name) == QLatin1String("LabelsButton")) {
            action = printMenu_->findChild<QAction*>(QStringLiteral("PrintLabels"));
        } else if (QLatin1String(tool.name) == QLatin1String("LettersButton")) {
            action = printMenu_->findChild<QAction*>(QStringLiteral("PrintLetters"));
        } else if (QLatin1String(tool.name) == QLatin1String("EnvelopesButton")) {
            action = printMenu_->findChild<QAction*>(QStringLiteral("PrintEnvelopes"));
        } else if (QLatin1String(tool.name) == QLatin1String("ReportsButton")) {
            action = printMenu_->findChild<QAction*>(QStringLiteral("PrintReports"));
        }
        if (action) {
            // trigger() runs the slot already connected to the menu action, so a tool and its menu
            // item always do the same thing.
            connect(b, &QToolButton::clicked, action, &QAction::trigger);
            // The button is the context object, so this connection is dropped if the button is
            // destroyed.
            connect(action, &QAction::changed, b,
                    [b, action] { b->setEnabled(action->isEnabled()); });
        }
        if (QLatin1String(tool.name) == QLatin1String("FilterButton")) filterTool_ = b;
    }
    bar->addSeparator();
    QToolButton* mouseHelp = makeWhatsThisButton(bar);
    mouseHelp->setToolTip(QStringLiteral("Click here for mouse help"));
    mouseHelp->setStatusTip(QStringLiteral("Click here for mouse help"));
    bar->addWidget(mouseHelp);
}

// Creates a field edit named "Edit" plus the field; for example, "ZIP" becomes "EditZIP". The edit
// is registered in edits_ together with its field name.
QLineEdit* TAddressMain::addEdit(const char* field, const QString& label, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Edit") + QLatin1String(field));
    edit->setAccessibleName(label);
    edit->installEventFilter(this);
    // A single CodePageValidator, parented to the window, is created on the first call and shared
    // by every field edit. Its refusal reason is shown in the status bar for 8000 ms, which is 8
    // seconds.
    if (!validator_) {
        validator_ = new CodePageValidator(this);
        connect(validator_, &CodePageValidator::refused, this,
                [this](const QString& why) { statusBar()->showMessage(why, 8000); });
    }
    edit->setValidator(validator_);
    // textEdited fires only for user input, not for setText, so filling a record into the fields
    // does not start editing.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { startEditFromTyping(edit); });
    edits_.push_back({field, edit});
    return edit;
}

// Each label sits in its column and its edit in the next column. Row 2 (ORG) spans 5 columns, so
// it covers columns 1 to 5 and reaches the same right edge as row 0, whose MI edit is in column 5.
QWidget* TAddressMain::buildNamePanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("NamePanel"));
    auto* grid = new QGridLayout(panel);
    struct Row {
        const char* field;
        const char* label;
        int row, column;
    };
    const Row rows[] = {{"LNAME", "Last", 0, 0},  {"FNAME", "First", 0, 2},
                        {"MIDDLE", "MI", 0, 4},   {"PREFIX", "Prefix", 1, 0},
                        {"TITLE", "Title", 1, 2}, {"ORG", "Org", 2, 0}};
    for (const Row& r : rows) {
        QLineEdit* edit = addEdit(r.field, QString::fromLatin1(r.label), panel);
        auto* label = new QLabel(QString::fromLatin1(r.label), panel);
        label->setBuddy(edit);
        grid->addWidget(label, r.row, r.column);
        grid->addWidget(edit, r.row, r.column + 1, 1, r.row == 2 ? 5 : 1);
    }
    // The middle initial is kept in capitals.
    QLineEdit* middle = fieldEdit(QStringLiteral("MIDDLE"));
    // This handler is connected after the one from addEdit, and Qt calls slots in connection
    // order, so editing starts before the text is upper-cased. setText does not emit textEdited,
    // so the handler does not run again on its own change. The comparison skips setText when the
    // text is already upper case.
    connect(middle, &QLineEdit::textEdited, middle, [middle](const QString& text) {
        if (text != text.toUpper()) middle->setText(text.toUpper());
    });
    return panel;
}

// The put lambda captures row by reference, so each call places its field on the current row. By
// default the label goes in column 0 and the edit spans columns 1 to 3. State (column 0, span 1)
// and Zip (column 2, span 1) share one row, using columns 0–1 and 2–3.
QWidget* TAddressMain::buildAddressPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AddressPage"));
    auto* grid = new QGridLayout(page);
    int row = 0;
    auto put = [&](const char* field, const char* label, int column = 0, int span = 3) {
        QLineEdit* edit = addEdit(field, QString::fromLatin1(label), page);
        auto* caption = new QLabel(QString::fromLatin1(label), page);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, column);
        grid->addWidget(edit, row, column + 1, 1, span);
        return edit;
    };
    put("STREET", "Address 1");
    ++row;
    put("STREET2", "Address 2");
    ++row;
    put("CITY", "City");
    ++row;
    put("STATE", "State or Prov", 0, 1);
    put("ZIP", "Zip or Postal ", 2, 1);
    ++row;
    put("COUNTRY", "Country", 0, 1);
    // The Date button and the date field take columns 2 and 3 of the Country row. displayDate_ is
    // read-only and is not made through addEdit, so it has no validator, no event filter and no
    // entry in edits_.
    dateButton_ = button(QStringLiteral("Date"), "DateButton", page);
    connect(dateButton_, &QPushButton::clicked, this, &TAddressMain::selectDate);
    displayDate_ = new QLineEdit(page);
    displayDate_->setObjectName(QStringLiteral("DisplayDate"));
    displayDate_->setReadOnly(true);
    grid->addWidget(dateButton_, row, 2);
    grid->addWidget(displayDate_, row, 3);
    ++row;
    put("PHONE", "Phone 1", 0, 1);
    dial1_ = button(QStringLiteral("Dial Phone &1"), "DialPhone1", page);
    grid->addWidget(dial1_, row, 2);
    ++row;
    put("PHONE2", "Phone 2", 0, 1);
    dial2_ = button(QStringLiteral("Dial Phone &2"), "DialPhone2", page);
    grid->addWidget(dial2_, row, 2);
    // Both dial buttons call one slot, told apart by the PhoneLine value each lambda passes.
    connect(dial1_, &QPushButton::clicked, this, [this] { dial(PhoneLine::Phone1); });
    connect(dial2_, &QPushButton::clicked, this, [this] { dial(PhoneLine::Phone2); });
    ++row;
    put("FAX", "Fax");
    ++row;
    put("EMAIL", "E-mail");
    ++row;
    put("CODES", "Codes");
    ++row;
    put("USER1", "Comment 1");
    ++row;
    put("USER2", "Comment 2");
    ++row;
    // The Tagged box sits under the edits in column 1. Because of NoFocus it is also left out of
    // the tab order.
    tagged_ = new QCheckBox(QStringLiteral("Tagged"), page);
    tagged_->setObjectName(QStringLiteral("Tagged"));
    // A click runs the tag command; the box itself only shows the state.
    tagged_->setFocusPolicy(Qt::NoFocus);
    tagged_->installEventFilter(this);
    grid->addWidget(tagged_, row, 1);
    return page;
}

QWidget* TAddressMain::buildMemoPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MemoPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Memo"), page));
    memo_ = new QPlainTextEdit(page);
    memo_->setObjectName(QStringLiteral("Memo"));
    // The vertical scroll bar is always shown, so the memo's width does not shift when the text
    // grows past the visible area.
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->installEventFilter(this);
    // Its mouse clicks arrive at the viewport.
    memo_->viewport()->installEventFilter(this);
    // textChanged also fires when the memo text is set by code. Any code that loads the memo must
    // set memoLoading_ for the duration, or loading a record would start editing.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!memoLoading_) startEditFromTyping(memo_);
    });
    layout->addWidget(memo_);
    auto* buttons = new QHBoxLayout;
    searchMemo_ = button(QStringLiteral("Search &Memo"), "SearchMemo", page);
    findNext_ = button(QStringLiteral("Find &Next"), "FindNext", page);
    connect(searchMemo_, &QPushButton::clicked, this, &TAddressMain::searchMemo);
    connect(findNext_, &QPushButton::clicked, this, &TAddressMain::findNextMemo);
    // Find Next starts hidden; searchMemo and findNextMemo are its only connected slots here.
    findNext_->hide();
    buttons->addWidget(searchMemo_);
    buttons->addWidget(findNext_);
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

// The ten main buttons get NoFocus, so clicking one leaves keyboard focus in the field being
// edited. Clear Filter starts hidden and sits at the right end, after the stretch. Only the four
// navigation buttons join readyWidgets_.
QWidget* TAddressMain::buildBottomBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("BottomBar"));
    auto* row = new QHBoxLayout(bar);
    exitButton_ = button(QStringLiteral("E&xit"), "ExitButton", bar);
    firstButton_ = button(QStringLiteral("|<"), "FirstButton", bar);
    priorButton_ = button(QStringLiteral("<"), "PriorButton", bar);
    nextButton_ = button(QStringLiteral(">"), "NextButton", bar);
    lastButton_ = button(QStringLiteral(">|"), "LastButton", bar);
    firstButton_->setToolTip(QStringLiteral("First record"));
    priorButton_->setToolTip(QStringLiteral("Previous record"));
    nextButton_->setToolTip(QStringLiteral("Next record"));
    lastButton_->setToolTip(QStringLiteral("Last record"));
    addButton_ = button(QStringLiteral("&Add"), "AddButton", bar);
    editButton_ = button(QStringLiteral("&Edit"), "EditButton", bar);
    saveButton_ = button(QStringLiteral("&Save"), "SaveButton", bar);
    cancelButton_ = button(QStringLiteral("&Cancel"), "CancelButton", bar);
    deleteButton_ = button(QStringLiteral("&Delete"), "DeleteButton", bar);
    clearFilterButton_ = button(QStringLiteral("Clear Filter"), "ClearFilterButton", bar);
    clearFilterButton_->hide();
    connect(clearFilterButton_, &QPushButton::clicked, this, &TAddressMain::clearFilter);
    for (QPushButton* b : {exitButton_, firstButton_, priorButton_, nextButton_, lastButton_,
                           addButton_, editButton_, saveButton_, cancelButton_, deleteButton_}) {
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    row->addStretch();
    row->addWidget(clearFilterButton_);
    // Exit closes the window the same way as the File menu's Exit item.
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(firstButton_, &QPushButton::clicked, this, &TAddressMain::firstRecord);
    connect(priorButton_, &QPushButton::clicked, this, &TAddressMain::priorRecord);
    connect(nextButton_, &QPushButton::clicked, this, &TAddressMain::nextRecord);
    connect(lastButton_, &QPushButton::clicked, this, &TAddressMain::lastRecord);
    connect(addButton_, &QPushButton::clicked, this, &TAddressMain::addRecord);
    connect(editButton_, &QPushButton::clicked, this, &TAddressMain::editRecord);
    connect(saveButton_, &QPushButton::clicked, this, &TAddressMain::saveRecord);
    connect(cancelButton_, &QPushButton::clicked, this, &TAddressMain::cancelRecord);
    connect(deleteButton_, &QPushButton::clicked, this, &TAddressMain::deleteRecord);
    readyWidgets_.insert(readyWidgets_.end(),
                         {firstButton_, priorButton_, nextButton_, lastButton_});
    return bar;
}

// The stack holds the no-data label as page 0 and the record view as page 1. Page 0 was added
// first, so it is the one shown until the current page is changed.
QWidget* TAddressMain::buildClientPanel() {
    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("ClientStack"));

    noData_ = new QLabel(QStringLiteral("Please Open or Create a Velmontra Address file"));
    noData_->setObjectName(QStringLiteral("NoDataPanel"));
    noData_->setAlignment(Qt::AlignCenter);
    noData_->setWordWrap(true);
    QFont font = noData_->font();
    font.setBold(true);
    font.setItalic(true);
    // The no-data label's font is twice the default point size; for example, a 9-point default
    // becomes 18 points.
    font.setPointSize(font.pointSize() * 2);
    noData_->setFont(font);
    noData_->setStyleSheet(QStringLiteral("color: green;"));
    stack_->addWidget(noData_);

    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("ClientPanel"));
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(buildNamePanel());
    // The tab bar and the notebook are paired by index: tab 0 shows the address page and tab 1 the
    // memo page. The order of the addTab calls must match the order of the addWidget calls.
    tabs_ = new QTabBar(client);
    tabs_->setObjectName(QStringLiteral("TabSet"));
    tabs_->addTab(QStringLiteral("Address &Information"));
    tabs_->addTab(QStringLiteral("&Memo"));
    layout->addWidget(tabs_);
    notebook_ = new QStackedWidget(client);
    notebook_->setObjectName(QStringLiteral("Notebook"));
    notebook_->addWidget(buildAddressPage());
    notebook_->addWidget(buildMemoPage());
    connect(tabs_, &QTabBar::currentChanged, notebook_, &QStackedWidget::setCurrentIndex);
    // A stretch factor of 1 gives the notebook all spare height, so the name panel, tab bar and
    // bottom bar keep their natural sizes.
    layout->addWidget(notebook_, 1);
    layout->addWidget(buildBottomBar());
    stack_->addWidget(client);

    sortStatus_ = new QLabel;
    sortStatus_->setObjectName(QStringLiteral("SortStatus"));
    filterStatus_ = new QLabel;
    filterStatus_->setObjectName(QStringLiteral("FilterStatus"));
    // The sort label is a normal status-bar widget with stretch 1, so a temporary message, such as
    // a refusal from the validator, hides it while the message shows. The filter label is
    // permanent and stays visible on the right.
    statusBar()->addWidget(sortStatus_, 1);
    statusBar()->addPermanentWidget(filterStatus_);
    return stack_;
}

}  // namespace vm
