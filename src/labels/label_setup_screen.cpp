#include "labels/label_setup_screen.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "core/messages.h"
#include "core/named_widget.h"
#include "design/description_grid.h"
#include "labels/label_print_panel.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Labels");

}  // namespace

TLabelSetupScreen::TLabelSetupScreen(LabelSetupStore& store, LabelDesigner& designer,
                                     const PrintTableContext& records, const QString& settingsFile,
                                     QWidget* parent)
    : QDialog(parent), store_(store), designer_(designer) {
    setObjectName(QStringLiteral("TLabelSetupScreen"));
    setWindowTitle(kCaption);
    grid_ = makeDescriptionGrid("SetupGrid", this);
    connect(grid_, &QTableWidget::currentCellChanged, this, &TLabelSetupScreen::showCurrent);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TLabelSetupScreen::modify);
    details_ = new QLabel(this);
    details_->setObjectName(QStringLiteral("SetupDetails"));
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    modify_ = namedWidget<QPushButton>("Modify", "ModifyButton", this);
    auto* add = namedWidget<QPushButton>("New", "NewButton", this);
    delete_ = namedWidget<QPushButton>("Delete", "DeleteButton", this);
    clone_ = namedWidget<QPushButton>("Clone", "CloneButton", this);
    auto* ok = namedWidget<QPushButton>("Ok", "OkButton", this);
    connect(modify_, &QPushButton::clicked, this, &TLabelSetupScreen::modify);
    connect(add, &QPushButton::clicked, this, &TLabelSetupScreen::addNew);
    connect(delete_, &QPushButton::clicked, this, &TLabelSetupScreen::removeCurrent);
    connect(clone_, &QPushButton::clicked, this, &TLabelSetupScreen::cloneCurrent);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    printPanel_ = new LabelPrintPanel(
        records, settingsFile, [this] { return current(); },
        [this](const LabelSetup& setup) { return store_.layoutPath(setup); }, this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {modify_, add, delete_, clone_}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* side = new QVBoxLayout;
    side->addWidget(details_, 1);
    side->addWidget(printPanel_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 2);
    layout->addLayout(side, 1);
    layout->addLayout(buttons);
    resize(680, 420);
    reload();
}

void TLabelSetupScreen::reload(std::optional<std::uint32_t> select) {
    const auto keep = select ? select : [this]() -> std::optional<std::uint32_t> {
        const auto e = currentEntry();
        return e ? std::optional(e->recNo) : std::nullopt;
    }();
    entries_ = store_.entries();
    QSignalBlocker quiet(grid_);
    grid_->setRowCount(int(entries_.size()));
    int current = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        grid_->setItem(int(i), 0, new QTableWidgetItem(entries_[i].setup.description));
        if (keep && entries_[i].recNo == *keep) current = int(i);
    }
    const bool any = !entries_.empty();
    if (any) grid_->setCurrentCell(current, 0);
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(modify_),
                       static_cast<QWidget*>(delete_), static_cast<QWidget*>(clone_)}) {
        w->setEnabled(any);
    }
    showCurrent();
}

std::optional<LabelSetupStore::Entry> TLabelSetupScreen::currentEntry() const {
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(entries_.size())) return std::nullopt;
    return entries_[std::size_t(row)];
}

LabelSetup TLabelSetupScreen::current() const {
    const auto entry = currentEntry();
    return entry ? entry->setup : LabelSetup::defaults();
}

void TLabelSetupScreen::showCurrent() {
    const LabelSetup s = current();
    const auto inches = [](double v) { return QString::number(v, 'f', 3); };
    const QString paper = paperChoice(s.paperSize) ? paperChoice(s.paperSize)->entry : s.paperSize;
    details_->setText(QStringLiteral("Label Height: %1\nLabel Width: %2\nSheet Name: %3\n"
                                     "# Across: %4\n# Down: %5\nPaper Size: %6\n"
                                     "Paper Width: %7\nPaper Height: %8")
                          .arg(inches(s.labelHeight), inches(s.labelWidth), s.sheetName())
                          .arg(s.across)
                          .arg(s.down)
                          .arg(paper, inches(s.sheetWidth), inches(s.sheetHeight)));
}

void TLabelSetupScreen::edit(std::optional<LabelSetupStore::Entry> entry) {
    const bool isNew = !entry;
    LabelSetup working = isNew ? LabelSetup::forNew() : entry->setup;
    if (isNew) {
        working.description = QStringLiteral("<New Label>");
        working.art.clear();
        working.layoutFile.clear();
    }
    const std::optional<QString> layout = isNew ? std::nullopt : store_.layoutPath(working);
    if (!designer_.design(working, isNew, layout)) return;
    // A setup whose layout file went missing is saved under a new name.
    if (!isNew && !store_.layoutExists(working)) working.layoutFile.clear();
    const StoreOutcome saved =
        store_.save(isNew ? std::nullopt : std::optional(entry->recNo), working,
                    [this](const QString& path) { return designer_.saveLayout(path); });
    if (!saved.ok) {
        showError(saved.message, kCaption);
        return reload();
    }
    reload(isNew ? std::optional<std::uint32_t>() : std::optional(entry->recNo));
    if (isNew) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].setup.layoutFile == working.layoutFile)
                grid_->setCurrentCell(int(i), 0);
        }
    }
}

void TLabelSetupScreen::modify() {
    if (const auto entry = currentEntry()) edit(entry);
}

void TLabelSetupScreen::addNew() {
    edit(std::nullopt);
}

void TLabelSetupScreen::removeCurrent() {
    const auto entry = currentEntry();
    if (!entry) return;
    const QString text = QStringLiteral("Delete \"%1\"?").arg(entry->setup.description);
    if (!ask(text, QStringLiteral("DELETE"))) return;
    const StoreOutcome removed = store_.remove(entry->recNo);
    if (!removed.ok) showError(removed.message, kCaption);
    reload();
}

void TLabelSetupScreen::cloneCurrent() {
    const auto entry = currentEntry();
    if (!entry) return;
    const QString text = QStringLiteral("Clone \"%1\"?").arg(entry->setup.description);
    if (!ask(text, QStringLiteral("CLONE"))) return;
    std::uint32_t cloned = 0;
    const StoreOutcome outcome = store_.clone(entry->recNo, &cloned);
    if (!outcome.ok) {
        inform(outcome.message);
        return reload();
    }
    reload(cloned);
}

}  // namespace vm
