#include "exchange/windows/match_window.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/help_calls.h"
#include "core/named_widget.h"
#include "core/window_placement.h"
#include "exchange/windows/exchange_dialogs.h"

namespace vm {

namespace {

QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A read-only grid of values under numbered or named column headings.
QTableWidget* valuesGrid(const char* name, const QStringList& headings,
                         const std::vector<std::vector<QString>>& rows, QWidget* parent) {
    auto* grid = new QTableWidget(int(rows.size()), int(headings.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size() && int(c) < headings.size(); ++c) {
            grid->setItem(int(r), int(c), readOnlyItem(rows[r][c]));
        }
    }
    grid->resizeColumnsToContents();
    // No column wider than two inches of screen.
    const int widest = 2 * grid->logicalDpiX();
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->setColumnWidth(c, std::min(grid->columnWidth(c), widest));
    }
    return grid;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent, QHBoxLayout* row) {
    auto* b = namedWidget<QPushButton>(caption, name, parent);
    row->addWidget(b);
    return b;
}

}  // namespace

MatchWindow::MatchWindow(FieldMatching matching, const QString& sourceName, int helpTopic,
                         QString settingsFile, QWidget* parent)
    : QDialog(parent), matching_(std::move(matching)), settingsFile_(std::move(settingsFile)) {
    sourceArea_ = new QVBoxLayout;
    auto* gridLabel = new QLabel(QStringLiteral("Field Match"), this);
    grid_ = new QTableWidget(matching_.rowCount(), 2, this);
    grid_->setObjectName(QStringLiteral("ImportGrid"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Velmontra Field"),
         QStringLiteral("Import from Field (in ") + sourceName + QStringLiteral(")")});
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int r = 0; r < matching_.rowCount(); ++r) {
        QTableWidgetItem* label = readOnlyItem(matching_.field(r).label);
        label->setFlags(label->flags() & ~Qt::ItemIsSelectable);
        label->setBackground(Qt::lightGray);
        grid_->setItem(r, 0, label);
        showRow(r);
    }
    if (matching_.rowCount() > 0) grid_->setCurrentCell(0, 1);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { selectField(); });

    auto* buttons = new QHBoxLayout;
    connect(button(QStringLiteral("&Select Field"), "SelectFieldButton", this, buttons),
            &QPushButton::clicked, this, &MatchWindow::selectField);
    connect(button(QStringLiteral("&Clear Current"), "ClearCurrentButton", this, buttons),
            &QPushButton::clicked, this, &MatchWindow::clearCurrent);
    connect(button(QStringLiteral("Clear &All"), "ClearAllButton", this, buttons),
            &QPushButton::clicked, this, &MatchWindow::clearAll);
    buttons->addStretch();
    QPushButton* ok = button(QStringLiteral("Ok"), "OkButton", this, buttons);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(button(QStringLiteral("Cancel"), "CancelButton", this, buttons), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(button(QStringLiteral("Help"), "HelpButton", this, buttons), &QPushButton::clicked,
            this, [helpTopic] { showHelpTopic(helpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sourceArea_);
    layout->addWidget(gridLabel);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(640, 560);
}

void MatchWindow::showRow(int row) {
    grid_->setItem(row, 1, readOnlyItem(matching_.columnText(row)));
}

void MatchWindow::selectField() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FieldMenu"));
    const std::optional<int> current = matching_.columnOf(row);
    QAction* none = menu.addAction(QStringLiteral("(none)"));
    for (int column : matching_.choicesFor(row)) {
        QAction* item = menu.addAction(matching_.matches().columns()[std::size_t(column)]);
        item->setData(column);
        item->setCheckable(true);
        item->setChecked(current == column);
    }
    QAction* chosen = exchangeMenuRunner()(menu, QCursor::pos());
    if (!chosen) return;
    if (chosen == none) {
        matching_.clearRow(row);
    } else {
        matching_.choose(row, chosen->data().toInt());
    }
    for (int r = 0; r < matching_.rowCount(); ++r) showRow(r);
}

void MatchWindow::clearCurrent() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    matching_.clearRow(row);
    showRow(row);
}

void MatchWindow::clearAll() {
    matching_.clearAll();
    for (int r = 0; r < matching_.rowCount(); ++r) showRow(r);
}

void MatchWindow::showEvent(QShowEvent* event) {
    if (!placed_ && !settingsFile_.isEmpty()) restorePlacement(settingsFile_, this, parentWidget());
    placed_ = true;
    QDialog::showEvent(event);
}

void MatchWindow::done(int result) {
    if (placed_ && !settingsFile_.isEmpty()) savePlacement(settingsFile_, this);
    QDialog::done(result);
}

TAsciiMatch::TAsciiMatch(FieldMatching matching, const QString& sourceName,
                         const std::vector<std::vector<QString>>& sample, QString settingsFile,
                         QWidget* parent)
    : MatchWindow(matching, sourceName, 1024, std::move(settingsFile), parent) {
    setObjectName(QStringLiteral("TAsciiMatch"));
    setWindowTitle(QStringLiteral("ASCII File Import Match Fields"));
    // Numbered headings, with the column's name under it when the first
    // line names the columns.
    QStringList headings;
    const std::vector<QString>& columns = matching.matches().columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QString number = QStringLiteral("Field %1").arg(c + 1);
        headings << (columns[c] == number ? number : number + u'\n' + columns[c]);
    }
    sourceArea()->addWidget(new QLabel(QStringLiteral("Sample ASCII Fields"), this));
    sourceArea()->addWidget(valuesGrid("SG", headings, sample, this), 1);
}

TDBFMatch::TDBFMatch(FieldMatching matching, const QString& sourceName,
                     const std::vector<std::vector<QString>>& records, QString settingsFile,
                     QWidget* parent)
    : MatchWindow(matching, sourceName, 1022, std::move(settingsFile), parent) {
    setObjectName(QStringLiteral("TDBFMatch"));
    setWindowTitle(QStringLiteral("DBF File Import Match Fields"));
    const std::vector<QString>& columns = matching.matches().columns();
    sourceArea()->addWidget(new QLabel(QStringLiteral("Import DBF File Browser"), this));
    sourceArea()->addWidget(
        valuesGrid("SourceGrid", QStringList(columns.begin(), columns.end()), records, this), 1);
}

}  // namespace vm
