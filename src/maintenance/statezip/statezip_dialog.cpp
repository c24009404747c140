/*
 * Builds the Check State and Zip Codes window, which moves through three stages. In Setup it shows
 * the options; in Running it scans the address table, handling events between records so Cancel
 * still answers; in Done it lists the questionable records in an editable grid with navigation and
 * tagging. A separate panel edits the State/Province file through a table opened into csz_ and
 * closed again on the next toggle; while that panel is shown, the setup or result panel is hidden
 * and Cancel is disabled. Tagging writes the global tag id from the settings file into the TAG
 * field of the address record that a result row names by record number.
 */
#include "maintenance/statezip/statezip_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/calculated_fields.h"
#include "core/field_text.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/record_values.h"
#include "core/settings.h"
#include "core/system_tables.h"
#include "core/tag_id.h"
#include "core/whats_this.h"
#include "maintenance/statezip/statezip_check.h"
#include "maintenance/statezip/statezip_edit_grid.h"
#include "maintenance/statezip/statezip_grid_model.h"

namespace vm {

namespace {

// The Edit button starts with this caption and gets it back each time editing of the
// State/Province file stops.
const QString kEditCaption = QStringLiteral("Edit State/Province File");

std::vector<GridColumn> addressColumns() {
    return {{"LNAME", QStringLiteral("Last Name")},     {"FNAME", QStringLiteral("First Name")},
            {"ORG", QStringLiteral("Organization")},    {"STREET", QStringLiteral("Address 1")},
            {"CITY", QStringLiteral("City")},           {"STATE", QStringLiteral("State")},
            {"ZIP", QStringLiteral("Zip/Postal Code")}, {"COUNTRY", QStringLiteral("Country")}};
}

std::vector<GridColumn> stateColumns() {
    return {{"NAME", QStringLiteral("State or Province")},
            {"STATE", QStringLiteral("Abbreviation")},
            {"LOW_ZIP", QStringLiteral("Starting Zip/Post")},
            {"HIGH_ZIP", QStringLiteral("Ending Zip/Post")}};
}

// Both grids select one whole row at a time, so currentIndex().row() names the single record a
// button acts on.
StateZipEditGrid* grid(const char* name, QWidget* parent) {
    auto* view = new StateZipEditGrid(parent);
    view->setObjectName(QLatin1String(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A new Settings is built from the settings file on each call, so every caller sees the id the
// file holds at that moment.
QString globalTagId(const DataRoot& root) {
    return Settings(root.settingsFile()).storedGlobalTagId();
}

}  // namespace

TStateZipCheck::TStateZipCheck(const DataRoot& root, xbase::Table& addresses, QWidget* parent)
    : QDialog(parent), root_(root), addresses_(addresses) {
    setObjectName(QStringLiteral("StateZipCheck"));
    setWindowTitle(QStringLiteral("Check State and Zip  Codes"));
    results_ = new StateZipGridModel(addresses_, addressColumns(), this);
    // The Tagged column compares against the id read here, once, at construction, while setTag
    // reads the settings file again on every call.
    const QString tagId = globalTagId(root_);
    results_->addComputedColumn(QStringLiteral("Tagged"), [tagId](const xbase::Table& t) {
        return isTagged(fieldText(t, "TAG"), tagId) ? QStringLiteral("Yes") : QStringLiteral("No");
    });

    // The range matches the percentages the scan reports; the bar stays hidden until a check runs.
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setRange(0, 100);
    progress_->hide();
    found_ = new QLabel(this);
    found_->setObjectName(QStringLiteral("FoundCount"));

    close_ = namedWidget<QPushButton>(QStringLiteral("Close"), "CloseButton", this);
    cancel_ = namedWidget<QPushButton>(QStringLiteral("Cancel"), "CancelButton", this);
    // Cancel shows only while the check runs; showIdleButtons swaps it with the other buttons.
    cancel_->hide();
    editStates_ = namedWidget<QPushButton>(kEditCaption, "EditStateFile", this);
    help_ = namedWidget<QPushButton>(QStringLiteral("Help"), "HelpButton", this);
    whatsThis_ = makeWhatsThisButton(this);
    // Close goes through this class's reject, which refuses to close while the check is running.
    connect(close_, &QPushButton::clicked, this, [this] { reject(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { requestStop(); });
    connect(editStates_, &QPushButton::clicked, this, [this] { toggleStateEditing(); });
    connect(help_, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    auto* buttons = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{close_, cancel_, editStates_, help_, whatsThis_}) {
        buttons->addWidget(w);
    }

    auto* layout = new QVBoxLayout(this);
    // All three panels are built up front; the result and state panels stay hidden until a check
    // finishes or editing starts.
    layout->addWidget(setupPanel_ = makeSetupPanel());
    layout->addWidget(resultPanel_ = makeResultPanel());
    layout->addWidget(statePanel_ = makeStatePanel());
    layout->addWidget(progress_);
    layout->addWidget(found_);
    layout->addLayout(buttons);
    resultPanel_->hide();
    statePanel_->hide();
}

TStateZipCheck::~TStateZipCheck() = default;

QWidget* TStateZipCheck::makeSetupPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SetupPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(
        QStringLiteral("Check For State/Province  && Zipcode/Postal Code Anomolies"), panel));
    includeBlank_ = namedWidget<QCheckBox>(
        QStringLiteral("Include records with blank State/Province or Zip/Postcode entries?"),
        "IncludeBlank", panel);
    layout->addWidget(includeBlank_);
    auto* perform =
        namedWidget<QPushButton>(QStringLiteral("Perform Check Now"), "PerformCheck", panel);
    connect(perform, &QPushButton::clicked, this, [this] { performCheck(); });
    layout->addWidget(perform);
    layout->addWidget(note(QStringLiteral("Every record not marked deleted is checked, whatever "
                                          "the filter: its state must be in the State/Province "
                                          "file and its ZIP or postal code within the state's "
                                          "range."),
                           panel));
    return panel;
}

QWidget* TStateZipCheck::makeResultPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ResultPanel"));
    resultGrid_ = grid("ChkStateZip", panel);
    resultGrid_->setModel(results_);
    // A double click on the Tagged column (the first) toggles the tag.
    connect(resultGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0) tagCurrent();
    });
    auto* row = new QHBoxLayout;
    // Targets 0 and rows - 1 are absolute rows, while -2 and -3 mean one row up and one row down.
    // Example with 5 rows: Prior from row 0 gives -1, clamped to 0; with no current index the row
    // is -1, so Next gives 0. The current column is kept, or 0 when there is none. The early
    // return matters because clamping to 0 .. -1 on an empty grid would be undefined.
    const auto move = [this](int to) {
        const int rows = results_->rowCount();
        if (rows == 0) return;
        const int current = resultGrid_->currentIndex().row();
        const int target = to == -2 ? current - 1 : to == -3 ? current + 1 : to;
        resultGrid_->setCurrentIndex(results_->index(
            std::clamp(target, 0, rows - 1), std::max(resultGrid_->currentIndex().column(), 0)));
    };
    const struct {
        const char* caption;
        const char* name;
        std::function<void()> action;
    } commands[] = {
        {"|<", "First", [move] { move(0); }},
        {"<", "Prior", [move] { move(-2); }},
        {">", "Next", [move] { move(-3); }},
        {">|", "Last", [this, move] { move(results_->rowCount() - 1); }},
        {"&Edit", "EditRecord", [this] { resultGrid_->edit(resultGrid_->currentIndex()); }},
        {"&Save", "SaveRecord", [this] { resultGrid_->saveEdit(); }},
        {"&Cancel", "CancelEdit", [this] { resultGrid_->cancelEdit(); }},
        {"&Tag", "TagRecord", [this] { tagCurrent(); }},
        {"Tag &All", "TagAll", [this] { tagAll(); }},
    };
    for (const auto& c : commands) {
        auto* button = namedWidget<QPushButton>(QString::fromLatin1(c.caption), c.name, panel);
        // Taking the focus would close an open cell editor, writing it,
        // before Cancel could drop it.
        button->setFocusPolicy(Qt::NoFocus);
        // Each button gets its own copy of the action, so the lambdas outlive the commands array
        // that goes away when this function returns.
        connect(button, &QPushButton::clicked, this, c.action);
        row->addWidget(button);
    }
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(note(QStringLiteral("These records have questionable state/zip or "
                                          "province/postcode combinations. You may edit the "
                                          "contents to make changes. When you are done, press "
                                          "the Close button."),
                           panel));
    layout->addWidget(resultGrid_);
    layout->addLayout(row);
    layout->addWidget(note(QStringLiteral("Click on field to begin editing"), panel));
    return panel;
}

QWidget* TStateZipCheck::makeStatePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("StatePanel"));
    stateGrid_ = grid("StateProvGrid", panel);
    auto* row = new QHBoxLayout;
    auto* add = namedWidget<QPushButton>(QStringLiteral("Add"), "AddState", panel);
    auto* remove = namedWidget<QPushButton>(QStringLiteral("Delete"), "DeleteState", panel);
    connect(add, &QPushButton::clicked, this, [this] { addState(); });
    auto* save = namedWidget<QPushButton>(QStringLiteral("Save"), "SaveState", panel);
    auto* undo = namedWidget<QPushButton>(QStringLiteral("Undo"), "UndoState", panel);
    connect(remove, &QPushButton::clicked, this, [this] { deleteState(); });
    connect(save, &QPushButton::clicked, this, [this] { stateGrid_->saveEdit(); });
    connect(undo, &QPushButton::clicked, this, [this] { stateGrid_->cancelEdit(); });
    for (QPushButton* b : {add, remove, save, undo}) {
        b->setFocusPolicy(Qt::NoFocus);  // as in the result panel: Undo must find the editor open
        row->addWidget(b);
    }
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(
        note(QStringLiteral("Make changes to the State/Province file to best reflect your country"),
             panel));
    layout->addWidget(stateGrid_);
    layout->addLayout(row);
    return panel;
}

void TStateZipCheck::showIdleButtons(bool show) {
    for (QWidget* w : std::initializer_list<QWidget*>{help_, whatsThis_, close_, editStates_}) {
        w->setVisible(show);
    }
    cancel_->setVisible(!show);
}

void TStateZipCheck::performCheck() {
    if (stage_ != Stage::Setup) return;  // the check runs once per opening
    showIdleButtons(false);
    setupPanel_->hide();
    // A local table, opened only long enough to load the ranges; it is kept apart from csz_, which
    // belongs to the editing panel.
    std::optional<xbase::Table> csz;
    if (!openSystemTable(root_, SystemTable::Csz, csz)) {
        // The user has been told; a check that cannot run leaves nothing to
        // show, so the window closes and the main window takes over again.
        QDialog::reject();
        return;
    }
    // The stage moves to Running only once the file has opened, so a failed open never leaves the
    // window stuck in a stage that blocks Close.
    stage_ = Stage::Running;
    stopRequested_ = false;
    const StateZipRanges ranges = StateZipRanges::load(*csz);
    // The State/Province table is closed before the scan, since the ranges now hold everything the
    // check needs from it.
    csz.reset();
    progress_->setValue(0);
    progress_->show();
    StateZipScan scan(addresses_, ranges, includeBlank_->isChecked());
    // Events are handled after each record so clicks and repaints get through.
    // showIdleButtons(false) has hidden Close and Edit, so only Cancel can act, and reject ignores
    // the window's close while Running. Returning false ends the scan, keeping what was found so
    // far.
    const std::vector<std::uint32_t> listed = scan.run([this](int percent, int found) {
        if (percent > 0 && percent < 100) progress_->setValue(percent);
        found_->setText(
            QStringLiteral("Found %1 records with questionable state or zipcodes").arg(found));
        QApplication::processEvents();
        return !stopRequested_;
    });
    progress_->hide();
    // The rows listed are shown whether the scan finished or was stopped.
    results_->setRows(listed);
    resultPanel_->show();
    // Selecting the first row gives the navigation and tagging buttons a current row to work from.
    if (!listed.empty()) resultGrid_->setCurrentIndex(results_->index(0, 0));
    stage_ = Stage::Done;
    showIdleButtons(true);
    found_->hide();
}

void TStateZipCheck::requestStop() {
    // The question is asked only while the check runs; declining lets the scan go on. The flag is
    // read at the scan's next step.
    if (stage_ == Stage::Running && ask(QStringLiteral("Cancel operation?"), windowTitle())) {
        stopRequested_ = true;
    }
}

void TStateZipCheck::reject() {
    if (stage_ == Stage::Running) return;  // Close does nothing while checking
    // Closing the window also closes the State/Province file if it is open for editing.
    csz_.reset();
    QDialog::reject();
}

// Untagging writes an empty TAG, while tagging writes the id the settings file holds now.
void TStateZipCheck::setTag(std::uint32_t recNo, bool tagged) {
    const QString id = globalTagId(root_);
    // Without an id in use a "tag" would be a blank TAG, which every
    // untagged record has already.
    if (!isValidGlobalTagId(id)) return;
    addresses_.go(recNo);
    writeRecord(addresses_, {{"TAG", tagged ? id.toStdString() : std::string()}});
}

void TStateZipCheck::tagCurrent() {
    const int row = resultGrid_->currentIndex().row();
    if (row < 0 || row >= results_->rowCount()) return;
    const std::uint32_t recNo = results_->rows()[std::size_t(row)];
    // The cursor moves to the record first so its TAG can be read and compared with the current
    // global id before the tag is flipped.
    addresses_.go(recNo);
    setTag(recNo, !isTagged(fieldText(addresses_, "TAG"), globalTagId(root_)));
    // The row is refreshed so the Tagged column shows the new value.
    results_->refreshRow(row);
}

void TStateZipCheck::tagAll() {
    if (!ask(QStringLiteral("Tag all records with questionable state or zipcodes?"),
             QStringLiteral("TAG ALL"))) {
        return;
    }
    // Every listed record is tagged, including ones that already carry the id; all rows are then
    // refreshed, since any of them may have changed.
    for (std::uint32_t recNo : results_->rows()) setTag(recNo, true);
    for (int row = 0; row < results_->rowCount(); ++row) results_->refreshRow(row);
}

void TStateZipCheck::toggleStateEditing() {
    // The panel that editing covers is the result panel once a check has finished, and the setup
    // panel before one runs.
    QWidget* otherPanel = stage_ == Stage::Done ? resultPanel_ : setupPanel_;
    if (csz_) {
        // The model is detached from the view before it is deleted, so the view never holds a
        // pointer to a deleted model; the table the model reads is closed only afterwards.
        stateGrid_->setModel(nullptr);
        delete states_;
        states_ = nullptr;
        csz_.reset();
        statePanel_->hide();
        editStates_->setText(kEditCaption);
        cancel_->setEnabled(true);
        otherPanel->show();
        return;
    }
    if (!openSystemTable(root_, SystemTable::Csz, csz_)) return;  // the user has been told
    otherPanel->hide();
    // Cancel stays disabled while the State/Province file is being edited and is enabled again
    // when editing stops.
    cancel_->setEnabled(false);
    editStates_->setText(QStringLiteral("Stop Editing"));
    states_ = new StateZipGridModel(*csz_, stateColumns(), this);
    stateGrid_->setModel(states_);
    reloadStates();
    statePanel_->show();
}

void TStateZipCheck::reloadStates() {
    std::vector<std::uint32_t> rows;
    // The STATE order lists the rows by abbreviation, so the grid shows them sorted.
    csz_->setOrder(std::string_view("STATE"));
    for (csz_->first(); !csz_->eof(); csz_->next()) rows.push_back(csz_->recNo());
    states_->setRows(std::move(rows));
}

void TStateZipCheck::addState() {
    if (!csz_) return;
    // Appending with no values adds a blank row; the record number is read straight away, while
    // the table still sits on the new record.
    appendRecord(*csz_, {});
    const std::uint32_t added = csz_->recNo();
    reloadStates();
    const auto& rows = states_->rows();
    const auto at = std::find(rows.begin(), rows.end(), added);
    // The new row is looked up by record number, since its place in the STATE order is known only
    // after the reload; if it is not among the rows, the selection stays as it was.
    if (at != rows.end()) stateGrid_->setCurrentIndex(states_->index(int(at - rows.begin()), 0));
}

void TStateZipCheck::deleteState() {
    const int row = stateGrid_->currentIndex().row();
    if (!csz_ || row < 0 || row >= states_->rowCount()) return;
    if (!askNoDefault(QStringLiteral("Delete record?"), QStringLiteral("Confirm"))) return;
    csz_->go(states_->rows()[std::size_t(row)]);
    // The deletion is flushed to the file before the rows are read again.
    csz_->deleteRecord();
    csz_->flush();
    reloadStates();
}

}  // namespace vm
