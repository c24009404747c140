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
#include "envelopes/envelopes_entry.h"
#include "exchange/exchange_entry.h"
#include "help/about_dialog.h"
#include "help/getting_started.h"
#include "labels/labels_entry.h"
#include "letters/letters_entry.h"
#include "records/new_record.h"
#include "records/new_record_dialog.h"
#include "records/record_lookup.h"
#include "records/sort_orders.h"
#include "reports/current_record_entry.h"
#include "reports/reports_entry.h"

namespace vm {

TAddressMain::TAddressMain(DataRoot root, QWidget* parent)
    : QMainWindow(parent),
      root_(std::move(root)),
      session_(root_.settingsFile(),
               [this](xbase::Table& table) {
                   TVLReindex dialog(table, this);
                   centreDialog(&dialog, this);
                   connect(&dialog, &TVLReindex::helpRequested, this, &TAddressMain::helpRequested);
                   dialog.exec();
               }),
      calculated_(QString(), systemShortDatePattern()),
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
        reportingErrors(QStringLiteral("Open"), [&] { session_.open(path); });
    }
    afterOpen();
    showCaption();
    buildRecentFilesMenu();
    showRecord();
    updateButtons();
}

void TAddressMain::openRecentFile(const QString& path) {
    reportingErrors(QStringLiteral("Open"), [&] { session_.switchTo(path); });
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
    reportingErrors(QStringLiteral("First"), [&] { session_.first(); });
    showRecord();
    updateButtons();
}

void TAddressMain::lastRecord() {
    if (session_.isEditing()) return;
    reportingErrors(QStringLiteral("Last"), [&] { session_.last(); });
    showRecord();
    updateButtons();
}

void TAddressMain::nextRecord() {
    if (session_.isEditing()) return;
    reportingErrors(QStringLiteral("Next"), [&] {
        if (!session_.next()) beep();
    });
    showRecord();
    updateButtons();
}

void TAddressMain::priorRecord() {
    if (session_.isEditing()) return;
    reportingErrors(QStringLiteral("Previous"), [&] {
        if (!session_.prior()) beep();
    });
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
    // The record keys reach the window before the edits, which would move
    // by words with them.
    if (ctrl && nextButton_->isEnabled()) {
        switch (key->key()) {
            case Qt::Key_Up:
                firstRecord();
                return true;
            case Qt::Key_Left:
                priorRecord();
                return true;
            case Qt::Key_Right:
                nextRecord();
                return true;
            case Qt::Key_Down:
                lastRecord();
                return true;
            default:
                break;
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
    connect(&dialog, &TNewDataBaseName::helpRequested, this, &TAddressMain::helpRequested);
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
        connect(&dialog, &TVLReindex::helpRequested, this, &TAddressMain::helpRequested);
        dialog.exec();
    }
    reportingErrors(QStringLiteral("Rebuild Indexes"), [&] { table->first(); });
    showRecord();
    updateButtons();
}

void TAddressMain::rebuildSystemIndexes() {
    CommandScope scope(session_.table(), commandHooks());
    TSystemReindex dialog(root_, this);
    centreDialog(&dialog, this);
    connect(&dialog, &TSystemReindex::helpRequested, this, &TAddressMain::helpRequested);
    dialog.exec();
}

void TAddressMain::printLabels() {
    CommandScope scope(session_.table(), commandHooks());
    showLabelSetups(root_, session_.table(), filter_.isSet(), this);
}

void TAddressMain::printLetters() {
    CommandScope scope(session_.table(), commandHooks());
    showLetters(root_, session_.table(), filter_.isSet(), this);
}

void TAddressMain::printEnvelopes() {
    CommandScope scope(session_.table(), commandHooks());
    showEnvelopes(root_, session_.table(), filter_.isSet(), this);
}

void TAddressMain::printReports() {
    CommandScope scope(session_.table(), commandHooks());
    showReports(root_, session_.table(), filter_.isSet(), this);
}

void TAddressMain::printCurrentRecord() {
    CommandScope scope(session_.table(), commandHooks());
    showPrintCurrentRecord(root_, session_.table(), this);
}

void TAddressMain::importOrExport(ExchangeCommand command) {
    if (session_.isEditing()) return beep();
    xbase::Table* table = session_.table();
    {
        CommandScope scope(table, commandHooks());
        runExchangeCommand(command, root_, table, filter_.isSet(), this);
    }
    if (command == ExchangeCommand::Export || !table) return;
    // New records may match the filter; the list starts again at its top.
    applyFilter();
    reportingErrors(QStringLiteral("Import"), [&] { table->first(); });
    showRecord();
    updateButtons();
}

void TAddressMain::maintain(MaintenanceCommand command) {
    xbase::Table* table = session_.table();
    {
        CommandScope scope(table, commandHooks());
        runMaintenanceCommand(command, root_, table, {filter_.isSet(), filter_.expression()}, this);
    }
    if (!table || !changesSelection(command)) return;
    applyFilter();
    showRecord();
    updateButtons();
}

void TAddressMain::dial(PhoneLine line) {
    if (session_.isEditing()) return beep();
    showDialer(root_, session_.table(), line, this);
}

void TAddressMain::preferences() {
    {
        CommandScope scope(session_.table(), commandHooks());
        TPreferences dialog(root_.settingsFile(), this);
        centreDialog(&dialog, this);
        connect(&dialog, &TPreferences::helpRequested, this, &TAddressMain::helpRequested);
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
