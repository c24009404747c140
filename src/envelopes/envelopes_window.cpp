#include "envelopes/envelopes_window.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "core/messages.h"
#include "core/named_widget.h"
#include "design/description_grid.h"
#include "design/preview_records.h"
#include "envelopes/envelope_panel.h"
#include "envelopes/envelope_print_panel.h"
#include "layout/layout_units.h"
#include "layout/record_source.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Envelope");
constexpr double kMiniatureZoom = 0.3;

}  // namespace

TVLEnvelopes::TVLEnvelopes(EnvelopeStore& store, EnvelopeDesigner& designer, ChooseSize chooseSize,
                           const PrintTableContext& records, PreviewRecords* preview,
                           const QString& settingsFile, QWidget* parent)
    : QDialog(parent),
      store_(store),
      designer_(designer),
      chooseSize_(std::move(chooseSize)),
      preview_(preview) {
    setObjectName(QStringLiteral("TVLEnvelopes"));
    setWindowTitle(kCaption);

    auto* list = new QGroupBox(QStringLiteral("&Select Envelope Setup"), this);
    grid_ = makeDescriptionGrid("EnvelopeGrid", list);
    connect(grid_, &QTableWidget::currentCellChanged, this, &TVLEnvelopes::showCurrent);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TVLEnvelopes::modify);
    auto* add = namedWidget<QPushButton>("New", "NewButton", list);
    modify_ = namedWidget<QPushButton>("Modify", "ModifyButton", list);
    delete_ = namedWidget<QPushButton>("Delete", "DeleteButton", list);
    clone_ = namedWidget<QPushButton>("Clone", "CloneButton", list);
    connect(add, &QPushButton::clicked, this, &TVLEnvelopes::addNew);
    connect(modify_, &QPushButton::clicked, this, &TVLEnvelopes::modify);
    connect(delete_, &QPushButton::clicked, this, &TVLEnvelopes::removeCurrent);
    connect(clone_, &QPushButton::clicked, this, &TVLEnvelopes::cloneCurrent);
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {add, modify_, delete_, clone_}) listButtons->addWidget(b);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(grid_, 1);
    listLayout->addLayout(listButtons);

    // The miniature sizes itself; the holder only makes room for it.
    miniatureHolder_ = new QWidget(this);
    miniature_ = new TEnvelopePanel(miniatureHolder_);
    miniature_->setObjectName(QStringLiteral("EDisplay"));
    miniature_->setEnabled(false);

    printPanel_ = new EnvelopePrintPanel(
        records, settingsFile, [this] { return current(); },
        [this](const EnvelopeLayout& layout) { return store_.layoutPath(layout); }, this);

    auto* side = new QVBoxLayout;
    side->addWidget(miniatureHolder_, 0, Qt::AlignCenter);
    side->addStretch();
    side->addWidget(buildRecordPanel());
    auto* top = new QHBoxLayout;
    top->addWidget(list, 1);
    top->addLayout(side, 1);
    auto* ok = namedWidget<QPushButton>("Ok", "ReturnButton", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(printPanel_, 1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(720, 480);
    reload();
}

TVLEnvelopes::~TVLEnvelopes() = default;

QWidget* TVLEnvelopes::buildRecordPanel() {
    auto* box = new QGroupBox(QStringLiteral("Current Record"), this);
    recordCaptions_ = new QLabel(box);
    recordCaptions_->setObjectName(QStringLiteral("RecordCaptions"));
    auto* row = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        void (PreviewRecords::*move)();
    } moves[] = {{"RecordFirst", "|<", &PreviewRecords::first},
                 {"RecordPrev", "<", &PreviewRecords::prior},
                 {"RecordNext", ">", &PreviewRecords::next},
                 {"RecordLast", ">|", &PreviewRecords::last}};
    for (const auto& move : moves) {
        auto* b = new QToolButton(box);
        b->setObjectName(QLatin1String(move.name));
        b->setText(QLatin1String(move.text));
        b->setEnabled(preview_ != nullptr);
        connect(b, &QToolButton::clicked, this, [this, m = move.move] {
            (preview_->*m)();
            showRecord();
        });
        row->addWidget(b);
    }
    row->addStretch();
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(recordCaptions_);
    layout->addLayout(row);
    return box;
}

void TVLEnvelopes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    reload();
}

void TVLEnvelopes::reload(std::optional<std::uint32_t> select) {
    const auto keep = select ? select : [this]() -> std::optional<std::uint32_t> {
        const auto e = currentEntry();
        return e ? std::optional(e->recNo) : std::nullopt;
    }();
    entries_ = store_.entries();
    QSignalBlocker quiet(grid_);
    grid_->setRowCount(int(entries_.size()));
    int row = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        grid_->setItem(int(i), 0, new QTableWidgetItem(entries_[i].layout.description));
        if (keep && entries_[i].recNo == *keep) row = int(i);
    }
    const bool any = !entries_.empty();
    if (any) grid_->setCurrentCell(row, 0);
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(modify_),
                       static_cast<QWidget*>(delete_), static_cast<QWidget*>(clone_)}) {
        w->setEnabled(any);
    }
    printPanel_->setLayoutAvailable(any);
    showCurrent();
}

std::optional<EnvelopeStore::Entry> TVLEnvelopes::currentEntry() const {
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(entries_.size())) return std::nullopt;
    return entries_[std::size_t(row)];
}

EnvelopeLayout TVLEnvelopes::current() const {
    const auto entry = currentEntry();
    return entry ? entry->layout : EnvelopeLayout{};
}

void TVLEnvelopes::showCurrent() {
    // Nothing is drawn before the window is first shown.
    if (!activated_) return;
    const EnvelopeLayout layout = current();
    miniature_->hide();
    miniature_->setZoom(1.0);
    miniature_->clearAll();
    if (store_.layoutExists(layout)) miniature_->loadFromFile(*store_.layoutPath(layout));
    miniature_->setZoom(kMiniatureZoom);
    const QSizeF inches = layout.inches();
    miniature_->resize(roundHalfEven(kLayoutPixelsPerInch * inches.width() * kMiniatureZoom),
                       roundHalfEven(kLayoutPixelsPerInch * inches.height() * kMiniatureZoom));
    miniatureHolder_->setFixedSize(miniature_->size());
    miniature_->show();
    showRecord();
}

void TVLEnvelopes::showRecord() {
    const RecordSource* record = preview_ ? preview_->record() : nullptr;
    miniature_->setRecords(record);
    QStringList captions;
    if (record) {
        for (const char* field : {"FNAME", "LNAME", "ORG", "CITY"}) {
            captions << record->text(QLatin1String(field)).value_or(QString()).trimmed();
        }
    }
    recordCaptions_->setText(captions.join(QLatin1Char(' ')).simplified());
}

void TVLEnvelopes::edit(std::optional<EnvelopeStore::Entry> entry, EnvelopeLayout working) {
    const bool isNew = !entry;
    const std::optional<QString> path = isNew ? std::nullopt : store_.layoutPath(working);
    if (!designer_.design(working, isNew, path)) return;
    // A layout whose file went missing is saved under a new name.
    if (!isNew && !store_.layoutExists(working)) working.layoutFile.clear();
    const StoreOutcome saved =
        store_.save(isNew ? std::nullopt : std::optional(entry->recNo), working,
                    [this](const QString& file) { return designer_.saveLayout(file); });
    if (!saved.ok) {
        showError(saved.message, kCaption);
        return reload();
    }
    reload(isNew ? std::nullopt : std::optional(entry->recNo));
    if (isNew) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].layout.layoutFile == working.layoutFile)
                grid_->setCurrentCell(int(i), 0);
        }
    }
}

void TVLEnvelopes::modify() {
    if (const auto entry = currentEntry()) edit(entry, entry->layout);
}

void TVLEnvelopes::addNew() {
    const auto size = chooseSize_ ? chooseSize_(current().paperNumber) : std::optional<int>();
    if (!size) return;
    EnvelopeLayout working;
    working.description = QStringLiteral("<New envelope>");
    working.paperNumber = *size;
    edit(std::nullopt, working);
}

void TVLEnvelopes::removeCurrent() {
    const auto entry = currentEntry();
    if (!entry) return;
    const QString text = QStringLiteral("Delete \"%1\"?").arg(entry->layout.description);
    if (!ask(text, QStringLiteral("DELETE"))) return;
    const StoreOutcome removed = store_.remove(entry->recNo);
    if (!removed.ok) showError(removed.message, kCaption);
    reload();
}

void TVLEnvelopes::cloneCurrent() {
    const auto entry = currentEntry();
    if (!entry) return;
    const QString text = QStringLiteral("Clone \"%1\"?").arg(entry->layout.description);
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
