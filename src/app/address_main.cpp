#include "app/address_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <exception>

#include "app/command_errors.h"
#include "app/screen_edge.h"
#include "core/address_file.h"
#include "core/command_scope.h"
#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/new_database_dialogs.h"
#include "core/preferences_dialog.h"
#include "core/printer_check.h"
#include "core/reindex_dialog.h"
#include "core/shortdate.h"
#include "core/system_reindex_dialog.h"
#include "core/whats_this.h"
#include "core/window_placement.h"
#include "help/about_dialog.h"
#include "help/getting_started.h"
#include "records/new_record.h"
#include "records/new_record_dialog.h"
#include "records/record_lookup.h"
#include "records/sort_orders.h"

namespace vm {

namespace {

// The adding preference that takes an edit out of the Tab order.
bool skipped(const AddingPreferences& p, const QString& field) {
    static const std::pair<const char*, bool AddingPreferences::*> skips[] = {
        {"LNAME", &AddingPreferences::skipLastName},
        {"FNAME", &AddingPreferences::skipFirstName},
        {"MIDDLE", &AddingPreferences::skipMiddleInitial},
        {"PREFIX", &AddingPreferences::skipPrefix},
        {"TITLE", &AddingPreferences::skipTitle},
        {"ORG", &AddingPreferences::skipOrganization},
        {"STREET2", &AddingPreferences::skipAddress2},
        {"STATE", &AddingPreferences::skipState},
        {"ZIP", &AddingPreferences::skipZip},
        {"COUNTRY", &AddingPreferences::skipCountry},
        {"PHONE", &AddingPreferences::skipPhone1},
        {"PHONE2", &AddingPreferences::skipPhone2},
        {"FAX", &AddingPreferences::skipFax},
        {"EMAIL", &AddingPreferences::skipEmail},
        {"CODES", &AddingPreferences::skipCodes},
        {"USER1", &AddingPreferences::skipComments1},
        {"USER2", &AddingPreferences::skipComments2},
    };
    for (const auto& [name, flag] : skips) {
        if (field == QLatin1String(name)) return p.*flag;
    }
    return false;
}

}  // namespace

TAddressMain::TAddressMain(DataRoot root, QWidget* parent)
    : QMainWindow(parent),
      root_(std::move(root)),
      session_(root_.settingsFile(),
               [this](xbase::Table& table) {
                   TVLReindex dialog(table, this);
                   centreDialog(&dialog, this);
                   dialog.exec();
               }),
      calculated_(QString(), defaultShortDatePattern.toString()),
      runNewRecordDialog_([](TGetFirstLastZip& dialog) { return dialog.exec(); }),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }) {
    setObjectName(QStringLiteral("TAddressMain"));
    showCaption();
    setFont(QFont(QStringLiteral("Arial")));
    buildMenus();
    buildToolBar();
    setCentralWidget(buildClientPanel());
    // Right-click pop-up texts; F1 opens the window's help topic.
    installWhatsThis(this, whatsThisTexts(), kHelpTopic);
    connect(this, &TAddressMain::helpRequested, this, [](int topic) { showHelpTopic(topic); });
    updateButtons();
}

TAddressMain::~TAddressMain() = default;

void TAddressMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!firstActivationPending_) return;
    QTimer::singleShot(0, this, [this] {
        firstActivation();
        // Offered once the start-up has finished.
        if (!Settings(root_.settingsFile()).gettingStartedHidden()) {
            QTimer::singleShot(0, this, &TAddressMain::gettingStarted);
        }
    });
}

void TAddressMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (windowState() != Qt::WindowNoState || !screen()) return;
    const QPoint position = positionAfterResize(frameGeometry(), screen()->availableGeometry());
    if (position != frameGeometry().topLeft()) move(position);
}

void TAddressMain::firstActivation() {
    if (!firstActivationPending_) return;
    firstActivationPending_ = false;
    restorePlacement(root_.settingsFile(), this, nullptr);
    filter_.clear();
    reloadPreferences();
    const QString file = startFile(root_, Settings(root_.settingsFile()));
    if (!file.isEmpty()) openAddressFile(file);
    buildRecentFilesMenu();
    updateButtons();
    checkPrinter();
}

void TAddressMain::reloadPreferences() {
    const MainPreferences preferences = Settings(root_.settingsFile()).loadPreferences();
    adding_ = preferences.adding;
    calculated_.setGlobalTagId(preferences.globalTagId);
}

void TAddressMain::openAddressFile(const QString& path) {
    {
        BusyCursor busy;
        reportingErrors([&] { session_.open(path); });
    }
    afterOpen();
    showCaption();
    buildRecentFilesMenu();
    showRecord();
    updateButtons();
}

void TAddressMain::openRecentFile(const QString& path) {
    reportingErrors([&] { session_.switchTo(path); });
    afterOpen();
    showCaption();
    buildRecentFilesMenu();
    showRecord();
    updateButtons();
}

void TAddressMain::showCaption() {
    const QString& path = session_.triedFile();
    setWindowTitle(path.isEmpty() ? QStringLiteral("Velmontra")
                                  : QStringLiteral("Velmontra - ") + path);
}

void TAddressMain::buildRecentFilesMenu() {
    const QList<QAction*> items = fileMenu_->actions();
    for (qsizetype i = items.indexOf(exitSeparator_) + 1; i < items.size(); ++i) {
        fileMenu_->removeAction(items[i]);
        // The item may be the one whose choice runs this: freed later, gone now.
        items[i]->setParent(nullptr);
        items[i]->deleteLater();
    }
    for (const QString& path : Settings(root_.settingsFile()).recentFiles()) {
        QAction* item = fileMenu_->addAction(path);
        item->setObjectName(QStringLiteral("RecentFile"));
        connect(item, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
}

QLineEdit* TAddressMain::fieldEdit(const QString& field) const {
    for (const FieldEdit& e : edits_) {
        if (field == QLatin1String(e.field)) return e.edit;
    }
    return nullptr;
}

void TAddressMain::showRecord() {
    const xbase::Table* table = session_.table();
    for (const FieldEdit& e : edits_) {
        e.edit->setText(session_.value(QLatin1String(e.field)));
        if (table) {
            if (auto index = table->fieldIndex(e.field)) {
                e.edit->setMaxLength(table->layout()[*index].width);
            }
        }
        e.edit->setCursorPosition(0);
    }
    memoLoading_ = true;
    memo_->setPlainText(session_.memo());
    memoLoading_ = false;
    const bool current = session_.hasCurrent();
    displayDate_->setText(
        current ? calculated_.value(*table, QStringLiteral("DisplayDate")).value_or(QString())
                : QString());
    tagged_->setChecked(current && calculated_.value(*table, QStringLiteral("Tagged")) ==
                                       QStringLiteral("Yes"));
}

void TAddressMain::setShown(bool fileOpen) {
    stack_->setCurrentIndex(fileOpen ? 1 : 0);
    sortStatus_->setText(fileOpen ? sortStatusText(sortName_) : QString());
}

void TAddressMain::updateButtons() {
    const ButtonStates s = session_.states(filter_.isSet());
    setShown(s.open);

    editMenu_->setEnabled(s.open);
    for (QAction* a : openActions_) a->setEnabled(s.open);
    for (QAction* a : readyActions_) a->setEnabled(s.ready());
    for (QWidget* w : readyWidgets_) w->setEnabled(s.ready());
    sortMenu_->setEnabled(s.ready());
    printMenu_->setEnabled(s.ready());
    utilitiesMenu_->setEnabled(s.ready());
    editButton_->setEnabled(s.ready());
    deleteButton_->setEnabled(s.ready());
    addButton_->setEnabled(s.canAdd());
    recordMenu_->setEnabled(s.recordMenu());
    addItem_->setEnabled(addButton_->isEnabled());
    editItem_->setEnabled(editButton_->isEnabled());
    deleteItem_->setEnabled(deleteButton_->isEnabled());
    clearFilterButton_->setVisible(s.clearFilterShown());
    clearFilterButton_->setEnabled(s.clearFilterEnabled());
    for (QAction* a : filteredActions_) a->setEnabled(s.filtered);
    setFilterItem_->setEnabled(s.filterCommand());

    saveButton_->setVisible(s.editing);
    saveButton_->setEnabled(s.editing);
    cancelButton_->setVisible(s.editing);
    cancelButton_->setEnabled(s.editing);
    for (QPushButton* b : {addButton_, editButton_, deleteButton_, exitButton_}) {
        b->setVisible(!s.editing);
    }
    for (QPushButton* b : {dial1_, dial2_, searchMemo_}) b->setVisible(s.ready());
    findNext_->setVisible(s.ready() && memoFound_);
    dateButton_->setEnabled(s.open && (s.current || s.editing));
    fileMenu_->setEnabled(s.fileMenu());
    exitItem_->setEnabled(s.fileMenu());

    if (s.editing) {
        QWidget* focused = focusWidget();
        bool onData = focused == memo_;
        for (const FieldEdit& e : edits_) onData = onData || focused == e.edit;
        if (!onData) fieldEdit(QStringLiteral("LNAME"))->setFocus();
    }
    showFilterStatus();
}

void TAddressMain::beep() {
    ++beeps_;
    QApplication::beep();
}

void TAddressMain::firstRecord() {
    if (session_.isEditing()) return;
    reportingErrors([&] { session_.first(); });
    showRecord();
    updateButtons();
}

void TAddressMain::lastRecord() {
    if (session_.isEditing()) return;
    reportingErrors([&] { session_.last(); });
    showRecord();
    updateButtons();
}

void TAddressMain::nextRecord() {
    if (session_.isEditing()) return;
    reportingErrors([&] {
        if (!session_.next()) beep();
    });
    showRecord();
    updateButtons();
}

void TAddressMain::priorRecord() {
    if (session_.isEditing()) return;
    reportingErrors([&] {
        if (!session_.prior()) beep();
    });
    showRecord();
    updateButtons();
}

void TAddressMain::addRecord() {
    if (!session_.isOpen() || session_.isEditing()) return;
    tabs_->setCurrentIndex(0);
    CarriedValues carried;
    carried.org = session_.value(QStringLiteral("ORG"));
    carried.city = session_.value(QStringLiteral("CITY"));
    carried.state = session_.value(QStringLiteral("STATE"));
    carried.zip = session_.value(QStringLiteral("ZIP"));
    carried.street = session_.value(QStringLiteral("STREET"));
    carried.street2 = session_.value(QStringLiteral("STREET2"));
    if (adding_.carryCountry) carried.country = session_.value(QStringLiteral("COUNTRY"));

    std::vector<std::pair<QString, QString>> asked;
    bool go = true;
    reportingErrors([&] { go = askNewRecord(asked); });
    if (!go) return;

    session_.startAdd();
    memoLoading_ = true;
    memo_->clear();
    memoLoading_ = false;
    for (const FieldEdit& e : edits_) e.edit->clear();
    displayDate_->clear();
    tagged_->setChecked(false);
    pendingValues_.clear();
    for (const auto& [field, value] : newRecordValues(adding_, carried, QDate::currentDate())) {
        if (QLineEdit* edit = fieldEdit(field)) {
            edit->setText(value);
        } else {
            pendingValues_.emplace_back(field, value);
        }
    }
    // What the user typed in the New Record questions wins over the carried values.
    for (const auto& [field, value] : asked) fieldEdit(field)->setText(value);
    updateButtons();

    QLineEdit* focus = fieldEdit(QStringLiteral("STREET"));
    for (const char* field : {"LNAME", "FNAME", "MIDDLE", "PREFIX", "TITLE", "ORG"}) {
        QLineEdit* edit = fieldEdit(QLatin1String(field));
        const bool mustBeEmpty = QLatin1String(field) == QLatin1String("LNAME") ||
                                 QLatin1String(field) == QLatin1String("FNAME");
        if (skipped(adding_, QLatin1String(field))) continue;
        if (mustBeEmpty && !edit->text().isEmpty()) continue;
        focus = edit;
        break;
    }
    focus->setFocus();
    setSkipFields(true);
}

bool TAddressMain::askNewRecord(std::vector<std::pair<QString, QString>>& values) {
    if (!adding_.plugCityState && !adding_.autoDupCheck) return true;
    xbase::Table& table = *session_.table();
    auto width = [&table](const char* field) {
        return table.layout()[table.requireField(field)].width;
    };
    TGetFirstLastZip dialog(adding_.plugCityState, adding_.autoDupCheck, width("LNAME"),
                            width("FNAME"), width("ZIP"), this);
    centreDialog(&dialog, this);
    connect(&dialog, &TGetFirstLastZip::helpRequested, this, &TAddressMain::helpRequested);
    if (runNewRecordDialog_(dialog) != QDialog::Accepted) return false;

    auto keep = [&values](const char* field, const QString& value) {
        if (!value.isEmpty()) values.emplace_back(QLatin1String(field), value);
    };
    keep("FNAME", dialog.firstName());
    keep("LNAME", dialog.lastName());
    keep("ZIP", dialog.zip());
    if (adding_.plugCityState) {
        if (auto cityState = cityStateForZip(table, dialog.zip())) {
            keep("CITY", cityState->first);
            keep("STATE", cityState->second);
        }
    }
    if (adding_.autoDupCheck) {
        if (auto duplicate = findDuplicate(table, dialog.firstName(), dialog.lastName())) {
            beep();
            const std::uint32_t was = table.recNo();
            table.go(*duplicate);
            if (askNoDefault(duplicateQuestion(table), QStringLiteral("Possible Duplicate"))) {
                table.go(was);
                return true;
            }
            // No: the duplicate stays the record shown and nothing is added.
            showRecord();
            updateButtons();
            return false;
        }
    }
    return true;
}

void TAddressMain::setSkipFields(bool on) {
    for (const FieldEdit& e : edits_) {
        const bool skip = on && skipped(adding_, QLatin1String(e.field));
        e.edit->setFocusPolicy(skip ? Qt::ClickFocus : Qt::StrongFocus);
    }
    displayDate_->setFocusPolicy(on && adding_.skipDate ? Qt::ClickFocus : Qt::StrongFocus);
}

void TAddressMain::editRecord() {
    if (!editButton_->isEnabled()) return;
    session_.startEdit();
    updateButtons();
}

void TAddressMain::startEditFromTyping() {
    if (session_.isEditing() || !editButton_->isEnabled()) return;
    session_.startEdit();
    updateButtons();
}

std::vector<std::pair<QString, QString>> TAddressMain::editedValues() const {
    std::vector<std::pair<QString, QString>> values;
    for (const FieldEdit& e : edits_) values.emplace_back(QLatin1String(e.field), e.edit->text());
    values.insert(values.end(), pendingValues_.begin(), pendingValues_.end());
    return values;
}

QString TAddressMain::pendingValue(const QString& field) const {
    for (const auto& [name, value] : pendingValues_) {
        if (name == field) return value;
    }
    return session_.isAdding() ? QString() : session_.value(field);
}

void TAddressMain::setPendingValue(const QString& field, const QString& value) {
    std::erase_if(pendingValues_, [&field](const auto& p) { return p.first == field; });
    pendingValues_.emplace_back(field, value);
}

void TAddressMain::saveRecord() {
    if (!session_.isEditing()) return;
    reportingErrors([&] { session_.save(editedValues(), memo_->toPlainText()); });
    pendingValues_.clear();
    reapplyFilterIfEmpty();
    setSkipFields(false);
    showRecord();
    updateButtons();
}

void TAddressMain::cancelRecord() {
    if (!session_.isEditing()) return;
    session_.cancel();
    pendingValues_.clear();
    setSkipFields(false);
    showRecord();
    updateButtons();
}

void TAddressMain::deleteRecord() {
    if (!deleteButton_->isEnabled()) return;
    if (!ask(QStringLiteral("Delete this record?"), QStringLiteral("DELETE"))) return;
    reportingErrors([&] { session_.deleteCurrent(); });
    reapplyFilterIfEmpty();
    showRecord();
    updateButtons();
}

bool TAddressMain::handleKey(QKeyEvent* key) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (session_.isEditing()) {
        if (enter && (key->modifiers() & Qt::AltModifier)) {
            saveRecord();
            if (ask(QStringLiteral("Add another record?"), QStringLiteral("Add"))) addRecord();
            return true;
        }
        if (enter && ctrl) {
            saveRecord();
            return true;
        }
        switch (key->key()) {
            case Qt::Key_PageDown:
                if (ask(QStringLiteral("Save changes?"), QStringLiteral("Save"))) saveRecord();
                return true;
            case Qt::Key_PageUp:
                return true;
            case Qt::Key_Escape:
                // No keeps the changes, in the memo as in the other edits.
                if (ask(QStringLiteral("Cancel changes?"), QStringLiteral("Cancel"))) {
                    cancelRecord();
                }
                return true;
            default:
                return false;
        }
    }
    switch (key->key()) {
        case Qt::Key_PageDown:
            ctrl ? lastRecord() : nextRecord();
            return true;
        case Qt::Key_PageUp:
            ctrl ? firstRecord() : priorRecord();
            return true;
        default:
            return false;
    }
}

bool TAddressMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == tagged_) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            toggleTag();
        }
        // The box shows the state; only the command changes it.
        return event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonRelease ||
               event->type() == QEvent::MouseButtonDblClick;
    }
    if (event->type() == QEvent::MouseButtonDblClick) startEditFromTyping();
    return QMainWindow::eventFilter(watched, event);
}

void TAddressMain::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event)) QMainWindow::keyPressEvent(event);
}

void TAddressMain::focusedEditCommand(const std::function<void(QLineEdit*)>& lineCommand,
                                      const std::function<void(QPlainTextEdit*)>& memoCommand) {
    QWidget* focused = focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        lineCommand(line);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        memoCommand(text);
    }
}

void TAddressMain::newDatabase() {
    Settings settings(root_.settingsFile());
    TNewDataBaseName dialog(
        root_.dataDir(), settings.newFileWidths(),
        [this](const NewFileWidths& widths) {
            Settings(root_.settingsFile()).writeNewFileWidths(widths);
        },
        [](const QString& path, const NewFileWidths& widths) {
            return address_file::create(path, widths);
        },
        this);
    centreDialog(&dialog, this);
    if (dialog.exec() == QDialog::Accepted) openAddressFile(dialog.path());
    updateButtons();
}

void TAddressMain::openDatabase() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), root_.dataDir(),
                                                      QStringLiteral("DBF Files (*.dbf *.DBF)"));
    if (!path.isEmpty()) openChosenFile(path);
}

void TAddressMain::openChosenFile(const QString& path) {
    if (QFileInfo(path).suffix().toUpper() != QStringLiteral("DBF")) {
        inform(QStringLiteral("Must be a DBF file"));
    } else {
        openAddressFile(path);
    }
    updateButtons();
}

CommandHooks TAddressMain::commandHooks() {
    return {[this] { setUpdatesEnabled(false); },
            [this] {
                setUpdatesEnabled(true);
                showRecord();
                updateButtons();
            },
            {},
            {},
            {}};
}

void TAddressMain::rebuildIndexes() {
    xbase::Table* table = session_.table();
    if (!table) return;
    {
        // The order and the filter come back; the pack renumbers the records.
        CommandScope scope(table, commandHooks());
        TVLReindex dialog(*table, this);
        centreDialog(&dialog, this);
        dialog.exec();
    }
    reportingErrors([&] { table->first(); });
    showRecord();
    updateButtons();
}

void TAddressMain::rebuildSystemIndexes() {
    CommandScope scope(session_.table(), commandHooks());
    TSystemReindex dialog(root_, this);
    centreDialog(&dialog, this);
    dialog.exec();
}

void TAddressMain::preferences() {
    {
        CommandScope scope(session_.table(), commandHooks());
        TPreferences dialog(root_.settingsFile(), this);
        centreDialog(&dialog, this);
        dialog.exec();
    }
    reloadPreferences();
}

void TAddressMain::about() {
    TAboutBox box(this);
    centreDialog(&box, this);
    box.exec();
}

void TAddressMain::gettingStarted() {
    TGettingStarted window(root_.settingsFile(), this);
    centreDialog(&window, this);
    connect(&window, &TGettingStarted::helpRequested, this, &TAddressMain::helpRequested);
    window.exec();
}

void TAddressMain::closeEvent(QCloseEvent* event) {
    // Unsaved work is never dropped without asking.
    if (session_.isEditing()) {
        switch (askYesNoCancel(QStringLiteral("Save changes?"), QStringLiteral("Save"))) {
            case Answer::Yes:
                saveRecord();
                if (session_.isEditing()) return event->ignore();  // the save failed
                break;
            case Answer::No:
                cancelRecord();
                break;
            case Answer::Cancel:
                return event->ignore();
        }
    }
    session_.close();
    savePlacement(root_.settingsFile(), this);
    event->accept();
}

}  // namespace vm
