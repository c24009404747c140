#pragma once

#include <QMainWindow>

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "core/command_scope.h"

#include "core/address_session.h"
#include "core/calculated_fields.h"
#include "core/data_root.h"
#include "core/settings.h"
#include "dialer/dialer_entry.h"
#include "exchange/exchange_entry.h"
#include "filters/filter_query.h"
#include "maintenance/maintenance_entry.h"

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QKeyEvent;

namespace vm {

class CodePageValidator;
class TAddressQueryForm;
class TGetFirstLastZip;
class TTagAllRecords;

// The program's only top-level window: shows the open address file one
// record at a time and starts every other window.
class TAddressMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1029;

    explicit TAddressMain(DataRoot root, QWidget* parent = nullptr);
    ~TAddressMain() override;

    // The start-up: placement, preferences, the start file, the buttons.
    // Runs once, on the first activation (tests call it directly).
    void firstActivation();

    AddressSession& session() { return session_; }
    const DataRoot& root() const { return root_; }

    // Opens a file the way a recent-file item does: back to the file open
    // before when it fails.
    void openRecentFile(const QString& path);
    void openAddressFile(const QString& path);
    // The file chosen in the open dialog: only a DBF file is opened.
    void openChosenFile(const QString& path);

    void updateButtons();
    void showRecord();

    void firstRecord();
    void priorRecord();
    void nextRecord();
    void lastRecord();

    // The New Record questions, the ZIP look-up and the duplicate check;
    // false when the Add ends there.
    bool askNewRecord(std::vector<std::pair<QString, QString>>& values);
    void addRecord();
    void editRecord();
    void saveRecord();
    void cancelRecord();
    void deleteRecord();

    // One edit per shown field, by field name (LNAME, ...).
    QLineEdit* fieldEdit(const QString& field) const;
    // How the New Record questions are shown (tests answer in place of the
    // user); returns the dialog's result.
    void setNewRecordDialogRunner(std::function<int(TGetFirstLastZip&)> run) {
        runNewRecordDialog_ = std::move(run);
    }
    // How the record commands' dialogs are shown (tests fill them in place
    // of the user); returns the dialog's result.
    void setDialogRunner(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }
    // Times the window has beeped (a move that ran into an end).
    int beeps() const { return beeps_; }

    // Sort, search and browse (address_main_records.cpp).
    // Selects the order of that Sort menu name, ticks it and names it in the
    // sort status.
    void setOrderTo(const QString& name);
    // Selects the tag as the order without touching the menu or the status.
    void setCurrentOrder(const QString& tag);
    const QString& currentOrder() const { return currentOrder_; }
    void search();
    void browse();

    // Record commands (address_main_records.cpp).
    void cloneRecord();
    void toggleTag();
    void clearTags();
    void selectDate();
    void searchMemo();
    void findNextMemo();
    void copyToClipboard();

    // Filters (address_main_filter.cpp).
    AddressFilter& filter() { return filter_; }
    void setFilter();
    void clearFilter();
    void saveFilter();
    void restoreFilter();
    void restoreFilterFrom(const QString& chosen);
    void tagAllFilterMatches();
    // Sets the table's query from the filter; a filter that matches nothing
    // is dropped.
    void applyFilter();
    // How the filter windows are shown (tests fill them in).
    void setQueryFormRunner(std::function<int(TAddressQueryForm&)> run) {
        runQueryForm_ = std::move(run);
    }
    void setTagAllRunner(std::function<int(TTagAllRecords&)> run) { runTagAll_ = std::move(run); }

signals:
    // A help topic the window wants shown.
    void helpRequested(int topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What a command that opens another window borrows from this one.
    CommandHooks commandHooks();
    void runMemoSearch(bool fromStart);
    // After a file was opened (or failed to open): the Last Name order, no
    // memo search result.
    void afterOpen();
    // "Velmontra - " and the path the last open tried, even when it failed;
    // "Velmontra" before any.
    void showCaption();
    // After a write: a filter that now matches nothing is applied again.
    void reapplyFilterIfEmpty();
    void showFilterStatus();
    int runDialog(QDialog& dialog);
    struct FieldEdit {
        const char* field;
        QLineEdit* edit;
    };

    // Building the window (address_main_ui.cpp).
    void buildMenus();
    void buildToolBar();
    QWidget* buildClientPanel();
    QWidget* buildNamePanel();
    QWidget* buildAddressPage();
    QWidget* buildMemoPage();
    QWidget* buildBottomBar();
    QAction* addItem(QMenu* menu, const QString& text, const char* name,
                     const QKeySequence& shortcut = {});
    QLineEdit* addEdit(const char* field, const QString& label, QWidget* parent);
    static std::map<QString, QString> whatsThisTexts();

    // Commands.
    void newDatabase();
    void openDatabase();
    void rebuildIndexes();
    void rebuildSystemIndexes();
    void preferences();
    void printLabels();
    void printEnvelopes();
    void printLetters();
    void printReports();
    void printCurrentRecord();
    void importOrExport(ExchangeCommand command);
    void maintain(MaintenanceCommand command);
    void dial(PhoneLine line);
    void about();
    void gettingStarted();
    void buildRecentFilesMenu();
    void reloadPreferences();
    // Typing starts an Edit of the record shown, or an Add when there is none.
    void startEditFromTyping(QWidget* typedInto = nullptr);
    void startAddFromTyping(QWidget* typedInto);
    void focusedEditCommand(const std::function<void(QLineEdit*)>& lineCommand,
                            const std::function<void(QPlainTextEdit*)>& memoCommand);
    bool handleKey(QKeyEvent* key);
    void setShown(bool fileOpen);
    void setSkipFields(bool on);
    std::vector<std::pair<QString, QString>> editedValues() const;
    // A field without an edit of its own (TAG, DATE) as the record being
    // edited has it: the value set during the edit, else the stored one.
    QString pendingValue(const QString& field) const;
    void setPendingValue(const QString& field, const QString& value);
    void beep();

    DataRoot root_;
    AddressSession session_;
    CalculatedFields calculated_;
    AddingPreferences adding_;
    AddressFilter filter_;
    QString filterFolder_;  // where Save Filter was last used
    bool firstActivationPending_ = true;
    bool memoLoading_ = false;
    int beeps_ = 0;
    std::function<int(TGetFirstLastZip&)> runNewRecordDialog_;
    std::function<int(QDialog&)> runDialog_;
    std::function<int(TAddressQueryForm&)> runQueryForm_;
    std::function<int(TTagAllRecords&)> runTagAll_;
    QString currentOrder_;
    QString sortName_;
    QString memoSearchText_;
    bool memoFound_ = false;
    // Fields a new record gets that have no edit of their own (DATE).
    std::vector<std::pair<QString, QString>> pendingValues_;

    std::vector<FieldEdit> edits_;
    CodePageValidator* validator_ = nullptr;  // refuses what the file cannot hold
    QStackedWidget* stack_ = nullptr;
    QLabel* noData_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QLineEdit* displayDate_ = nullptr;
    QCheckBox* tagged_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* sortStatus_ = nullptr;
    QLabel* filterStatus_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* recordMenu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QMenu* utilitiesMenu_ = nullptr;
    QMenu* printMenu_ = nullptr;
    QAction* exitSeparator_ = nullptr;
    QAction* exitItem_ = nullptr;

    QPushButton* exitButton_ = nullptr;
    QPushButton* firstButton_ = nullptr;
    QPushButton* priorButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* lastButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* clearFilterButton_ = nullptr;
    QPushButton* dial1_ = nullptr;
    QPushButton* dial2_ = nullptr;
    QPushButton* searchMemo_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* dateButton_ = nullptr;

    // Controls enabled only with a current record and no edit.
    std::vector<QAction*> readyActions_;
    std::vector<QWidget*> readyWidgets_;
    std::vector<QAction*> openActions_;
    QAction* addItem_ = nullptr;
    QAction* editItem_ = nullptr;
    QAction* deleteItem_ = nullptr;
    QAction* setFilterItem_ = nullptr;
    QToolButton* filterTool_ = nullptr;
    std::vector<QAction*> sortItems_;
    std::vector<QAction*> filteredActions_;
};

}  // namespace vm
