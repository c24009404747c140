#include "records/browse_form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/whats_this.h"
#include "records/browse_model.h"
#include "xbase/table.h"

namespace vm {

QStringList reorderedFields(const QStringList& fieldOrder, const QStringList& shownInNewOrder) {
    QStringList order = fieldOrder;
    qsizetype next = 0;
    for (QString& field : order) {
        if (!shownInNewOrder.contains(field)) continue;
        if (next < shownInNewOrder.size()) field = shownInNewOrder[next++];
    }
    return order;
}

TAddressBrowseForm::TAddressBrowseForm(xbase::Table& table, const CalculatedFields& calculated,
                                       QStringList fieldOrder, std::function<void()> toggleTag,
                                       QWidget* parent)
    : QDialog(parent),
      table_(table),
      fieldOrder_(std::move(fieldOrder)),
      toggleTag_(std::move(toggleTag)) {
    setObjectName(QStringLiteral("TAddressBrowseForm"));
    setWindowTitle(QStringLiteral("Address Browse"));
    setFont(QFont(QStringLiteral("Arial")));
    setSizeGripEnabled(true);
    // The design size, grown on screens finer than 96 pixels per inch.
    QSize size(760, 420);
    if (const int dpi = logicalDpiY(); dpi > 96) {
        const double factor = dpi / 96.0 * 0.95;
        size = QSize(static_cast<int>(size.width() * factor),
                     static_cast<int>(size.height() * factor));
    }
    resize(size);
    auto* layout = new QVBoxLayout(this);

    const std::uint32_t current = table_.recNo();
    model_ = new AddressBrowseModel(table_, calculated, fieldOrder_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("BrowseGrid"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(true);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows all the same height: the view need not measure a million of them.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    const int charWidth = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int chars = model_->columns()[static_cast<std::size_t>(c)].width;
        if (chars > 0) grid_->setColumnWidth(c, chars * charWidth + 8);
    }
    layout->addWidget(grid_);

    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    auto button = [this, bar](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("|<"), "FirstButton"), &QPushButton::clicked, this,
            &TAddressBrowseForm::firstRow);
    connect(button(QStringLiteral("<"), "PriorButton"), &QPushButton::clicked, this,
            &TAddressBrowseForm::priorRow);
    connect(button(QStringLiteral(">"), "NextButton"), &QPushButton::clicked, this,
            &TAddressBrowseForm::nextRow);
    connect(button(QStringLiteral(">|"), "LastButton"), &QPushButton::clicked, this,
            &TAddressBrowseForm::lastRow);
    bar->addStretch();
    connect(button(QStringLiteral("&Tag"), "TagButton"), &QPushButton::clicked, this,
            &TAddressBrowseForm::tagRow);
    connect(button(QStringLiteral("Help"), "HelpButton"), &QPushButton::clicked, this,
            [this] { emit helpRequested(kHelpTopic); });
    bar->addWidget(makeWhatsThisButton(this));
    QPushButton* ok = button(QStringLiteral("Ok"), "OkButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    connect(grid_, &QTableView::doubleClicked, this, [this] { tagRow(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) { rowChanged(index.row()); });
    installWhatsThis(
        this,
        {{QStringLiteral("BrowseGrid"),
          QStringLiteral("The records in the current order and filter. Drag a "
                         "column title to move the column.")},
         {QStringLiteral("TagButton"), QStringLiteral("Tags or untags the selected record.")},
         {QStringLiteral("OkButton"), QStringLiteral("Closes the browse.")}},
        kHelpTopic);

    if (auto row = model_->rowOf(current)) {
        goToRow(*row);
    } else if (model_->rowCount() > 0) {
        goToRow(0);
    }
    // When the count puts the rows elsewhere, the current record follows.
    connect(model_, &AddressBrowseModel::rowsMoved, this, [this] {
        if (auto row = model_->rowOf(table_.recNo())) goToRow(*row);
    });
    settleRowsLater();
}

void TAddressBrowseForm::settleRowsLater() {
    if (model_->rowsSettled()) return;
    // Some 20 ms of counting at a time, with a pause for the window's own
    // events between, keeps the grid responsive.
    constexpr std::uint32_t kSlice = 50000;
    QTimer::singleShot(1, this, [this] {
        if (model_->settleRows(kSlice)) settleRowsLater();
    });
}

TAddressBrowseForm::~TAddressBrowseForm() = default;

QStringList TAddressBrowseForm::fieldOrder() const {
    QStringList shown;
    const QHeaderView* header = grid_->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        shown << model_->columns()[static_cast<std::size_t>(logical)].field;
    }
    return reorderedFields(fieldOrder_, shown);
}

void TAddressBrowseForm::goToRow(int row) {
    const QModelIndex index = model_->index(row, qMax(0, grid_->currentIndex().column()));
    grid_->setCurrentIndex(index);
    grid_->scrollTo(index);
    rowChanged(row);
}

void TAddressBrowseForm::rowChanged(int row) {
    if (auto recNo = model_->recordAt(row)) table_.go(*recNo);
}

void TAddressBrowseForm::beep() {
    ++beeps_;
    QApplication::beep();
}

void TAddressBrowseForm::firstRow() {
    if (model_->rowCount() > 0) goToRow(0);
}

void TAddressBrowseForm::lastRow() {
    if (model_->rowCount() > 0) goToRow(model_->rowCount() - 1);
}

void TAddressBrowseForm::priorRow() {
    const int row = grid_->currentIndex().row();
    if (row <= 0) return beep();
    goToRow(row - 1);
}

void TAddressBrowseForm::nextRow() {
    const int row = grid_->currentIndex().row();
    if (row + 1 >= model_->rowCount()) return beep();
    goToRow(row + 1);
}

void TAddressBrowseForm::tagRow() {
    const int row = grid_->currentIndex().row();
    if (row < 0 || !toggleTag_) return;
    rowChanged(row);
    toggleTag_();
    model_->recordChanged(row);
    if (model_->rowCount() > 0) goToRow(qMin(row, model_->rowCount() - 1));
    settleRowsLater();
}

}  // namespace vm
