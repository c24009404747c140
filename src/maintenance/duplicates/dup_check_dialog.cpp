/*
 * Drives the Check and Repair Duplicates dialog through three states. In Setup the user picks a
 * DupKind, plus a character count for Street. runCheck switches to Running, calls findDuplicates
 * synchronously while progressed keeps events flowing, and ends in Done. If pairs were found, a
 * DupGridModel over the table fills the grid. There, navigation, delete, save, undo and tagging
 * act on the current row through the model.
 */
#include "maintenance/duplicates/dup_check_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "core/help_calls.h"
#include "core/messages.h"
#include "maintenance/duplicates/dup_grid_model.h"
#include "xbase/table.h"

namespace vm {

namespace {

constexpr int kHelpTopic = 1044;

// None of these buttons becomes the dialog's default on focus. The object name lets runCheck find
// the tag buttons with findChild.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QString foundText(std::size_t pairs) {
    return QStringLiteral("Found %1 possible duplicates").arg(pairs);
}

}  // namespace

TDupCheck::TDupCheck(xbase::Table& table, const NicknameTable* nicknames, QString globalTagId,
                     QWidget* parent)
    : QDialog(parent), table_(table), nicknames_(nicknames), globalTagId_(std::move(globalTagId)) {
    setObjectName(QStringLiteral("TDupCheck"));
    setWindowTitle(QStringLiteral("Check and Repair Duplicates"));
    auto* layout = new QVBoxLayout(this);
    buildSetupPanel();
    buildGridPanel();
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("LabelCount"));
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->hide();
    ok_ = button(QStringLiteral("Ok"), "ReturnButton", this);
    cancel_ = button(QStringLiteral("Cancel"), "Cancelbutton", this);
    help_ = button(QStringLiteral("Help"), "Helpbutton", this);
    cancel_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count_, 1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    layout->addWidget(setupPanel_);
    layout->addWidget(gridPanel_, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    // Ok ignores clicks while a check runs; the run itself hides Ok and shows Cancel.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (state_ != State::Running) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { askToStop(); });
    connect(help_, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
}

TDupCheck::~TDupCheck() = default;

void TDupCheck::buildSetupPanel() {
    setupPanel_ = new QGroupBox(QStringLiteral("Duplicate Record Check Setup"), this);
    setupPanel_->setObjectName(QStringLiteral("SetupPanel"));
    auto* layout = new QVBoxLayout(setupPanel_);
    auto* kindBox = new QGroupBox(QStringLiteral("What to check:"), setupPanel_);
    kindBox->setObjectName(QStringLiteral("KindofCheck"));
    auto* kindLayout = new QVBoxLayout(kindBox);
    kinds_ = new QButtonGroup(kindBox);
    const std::pair<const char*, DupKind> items[] = {
        {"&Last + First", DupKind::Name},
        {"Last + &First Initial", DupKind::Initial},
        {"&Street Address", DupKind::Street},
        {"Similar &Names and Households", DupKind::Similar},
    };
    for (const auto& [caption, kind] : items) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), kindBox);
        // Each radio's id is its DupKind value, so chosenKind casts checkedId straight back.
        kinds_->addButton(radio, static_cast<int>(kind));
        kindLayout->addWidget(radio);
    }
    // Name starts checked, so the exclusive group always has a checked id for chosenKind.
    kinds_->button(static_cast<int>(DupKind::Name))->setChecked(true);
    charsLabel_ = new QLabel(QStringLiteral("Check how many characters of street address (max 30)"),
                             setupPanel_);
    addressChars_ = new QSpinBox(setupPanel_);
    addressChars_->setObjectName(QStringLiteral("AddressChars"));
    addressChars_->setRange(1, 30);
    addressChars_->setValue(30);
    charsLabel_->setBuddy(addressChars_);
    auto* check =
        button(QStringLiteral("&Perform Duplicate Check Now"), "CheckitButton", setupPanel_);
    layout->addWidget(kindBox);
    auto* chars = new QHBoxLayout;
    chars->addWidget(charsLabel_);
    chars->addWidget(addressChars_);
    layout->addLayout(chars);
    layout->addWidget(check);
    // Only the Street kind shows the character count. showKindControls also runs once here, so the
    // control starts hidden.
    connect(kinds_, &QButtonGroup::idClicked, this, [this] { showKindControls(); });
    connect(check, &QPushButton::clicked, this, [this] { runCheck(); });
    showKindControls();
}

void TDupCheck::buildGridPanel() {
    gridPanel_ = new QWidget(this);
    auto* layout = new QVBoxLayout(gridPanel_);
    layout->addWidget(new QLabel(QStringLiteral("Click on field to begin editing"), gridPanel_));
    grid_ = new QTableView(gridPanel_);
    grid_->setObjectName(QStringLiteral("ChkDupsGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    auto* navigator = new QWidget(gridPanel_);
    navigator->setObjectName(QStringLiteral("NavigatorChkDup"));
    auto* moves = new QHBoxLayout(navigator);
    moves->setContentsMargins(0, 0, 0, 0);
    // Steps -2 and 2 stand for the first and last row; -1 and 1 move from the current row. moveTo
    // clamps the result, so with no current row (-1) both < and > land on row 0.
    const std::pair<const char*, int> steps[] = {{"|<", -2}, {"<", -1}, {">", 1}, {">|", 2}};
    for (const auto& [caption, step] : steps) {
        auto* move = button(QString::fromLatin1(caption), "", navigator);
        moves->addWidget(move);
        connect(move, &QPushButton::clicked, this, [this, step] {
            const int last = model_ ? model_->rowCount() - 1 : -1;
            const int at = currentRow();
            moveTo(step == -2 ? 0 : step == 2 ? last : at + step);
        });
    }
    row->addWidget(navigator);
    // Undo has no member action; its null pointer selects the lambda that calls the model's
    // revert.
    const std::tuple<const char*, const char*, void (TDupCheck::*)()> actions[] = {
        {"&Delete", "DeleteButton", &TDupCheck::deleteCurrent},
        {"S&ave", "SaveButton", &TDupCheck::save},
        {"&Undo", "UndoButton", nullptr},
        {"&Tag", "TagButton", &TDupCheck::tagCurrent},
        {"Tag &All", "TagAllButton", &TDupCheck::tagAll},
    };
    for (const auto& [caption, name, action] : actions) {
        auto* b = button(QString::fromLatin1(caption), name, gridPanel_);
        row->addWidget(b);
        if (action) {
            connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        } else {
            connect(b, &QPushButton::clicked, this, [this] {
                if (model_) model_->revert();
            });
        }
    }
    layout->addLayout(row);
    // Double-clicking a cell in the Tagged column toggles that row's tag through tagCurrent.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model_ && index.column() == model_->columnOf(QStringLiteral("Tagged"))) tagCurrent();
    });
    // The grid stays hidden until a check finds pairs.
    gridPanel_->hide();
}

void TDupCheck::showKindControls() {
    const bool street = chosenKind() == DupKind::Street;
    charsLabel_->setVisible(street);
    addressChars_->setVisible(street);
}

DupKind TDupCheck::chosenKind() const {
    return static_cast<DupKind>(kinds_->checkedId());
}

void TDupCheck::runCheck() {
    // A check runs only from Setup. Afterwards the state is Done, so the check cannot run again in
    // this dialog.
    if (state_ != State::Setup) return;
    state_ = State::Running;
    stopRequested_ = false;
    setupPanel_->hide();
    help_->hide();
    ok_->hide();
    cancel_->show();
    progress_->setValue(0);
    progress_->show();
    const DupKind kind = chosenKind();
    // A thrown error, such as a missing field, is shown and leaves an empty result, so the dialog
    // still ends in Done showing zero found.
    try {
        // The options follow DupOptions' field order: kind, street characters, nicknames.
        result_ = findDuplicates(table_, {kind, addressChars_->value(), nicknames_},
                                 [this](int percent) { return progressed(percent); });
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()), QStringLiteral("Check and Repair Duplicates"));
        result_ = {};
    }
    progress_->hide();
    // With no pairs, including a stop before any were found, no model is made, and the grid
    // actions see a null model_ and do nothing.
    if (!result_.pairs.empty()) {
        model_ = std::make_unique<DupGridModel>(table_, result_, kind, globalTagId_);
        grid_->setModel(model_.get());
        grid_->resizeColumnsToContents();
        gridPanel_->show();
        const bool canTag = model_->canTag();
        // The two tag buttons are enabled only when the model reports it can tag.
        for (const char* name : {"TagButton", "TagAllButton"}) {
            findChild<QPushButton*>(QLatin1String(name))->setEnabled(canTag);
        }
        moveTo(0);
    }
    cancel_->hide();
    ok_->show();
    help_->show();
    count_->setText(foundText(result_.pairs.size()));
    state_ = State::Done;
}

bool TDupCheck::progressed(int percent) {
    // 0 and 100 are not passed to the bar. Events are handled on every call, so Cancel and Escape
    // can set stopRequested_ during the run.
    if (percent > 0 && percent < 100) progress_->setValue(percent);
    QApplication::processEvents();
    return !stopRequested_;
}

void TDupCheck::askToStop() {
    if (state_ != State::Running) return;
    // The stop takes effect at the next progress call, which then returns false.
    if (ask(QStringLiteral("Cancel operation?"), QStringLiteral("Cancel"))) stopRequested_ = true;
}

void TDupCheck::reject() {
    // Escape or the window's close box: a running check is asked to stop.
    if (state_ == State::Running) return askToStop();
    // Closing after a check reverts the model before the dialog closes.
    if (model_) model_->revert();
    QDialog::reject();
}

int TDupCheck::currentRow() const {
    return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

void TDupCheck::moveTo(int row) {
    if (!model_ || model_->rowCount() == 0) return;
    // The row is clamped to the model's range and the current column is kept (0 if there is none).
    // For example, row 10 of a 5-row model becomes row 4.
    row = std::clamp(row, 0, model_->rowCount() - 1);
    const int column = std::max(grid_->currentIndex().column(), 0);
    grid_->setCurrentIndex(model_->index(row, column));
}

void TDupCheck::save() {
    // Save does nothing unless the model is editing; a failed post shows the model's error text.
    if (!model_ || !model_->isEditing()) return;
    QString error;
    if (!model_->post(&error)) showError(error, QStringLiteral("Save"));
}

void TDupCheck::deleteCurrent() {
    const int row = currentRow();
    if (!model_ || row < 0) return;
    if (!ask(QStringLiteral("Delete this record?"), QStringLiteral("Delete"))) return;
    try {
        model_->deleteRow(row);
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()), QStringLiteral("Delete"));
    }
    // Re-selects the same row number, clamped to the rows left, whether or not the delete threw.
    moveTo(row);
}

void TDupCheck::tagCurrent() {
    const int row = currentRow();
    if (!model_ || row < 0) return;
    try {
        // Errors from tagging are shown rather than passed on, so the dialog stays open.
        model_->toggleTag(row);
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()), QStringLiteral("Tag"));
    }
}

void TDupCheck::tagAll() {
    if (!model_ ||
        !ask(QStringLiteral("Tag all possible duplicates?"), QStringLiteral("TAG ALL"))) {
        return;
    }
    try {
        model_->tagAll();
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()), QStringLiteral("TAG ALL"));
    }
}

}  // namespace vm
