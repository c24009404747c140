#include "labels/select_label.h"
#include "design/description_grid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "labels/label_setup_store.h"
#include "xbase/table.h"

namespace vm {

namespace {

QStringList makersIn(xbase::Table& table) {
    QStringList makers;
    table.setQuery({});
    for (table.first(); !table.eof(); table.next()) {
        const QString maker =
            QString::fromStdString(table.getString(table.requireField("MANUFAC"))).trimmed();
        if (!makers.contains(maker)) makers << maker;
    }
    return makers;
}

}  // namespace

TSelectLabel::TSelectLabel(xbase::Table& templates, const LabelSetup& setup, QWidget* parent)
    : PropertyDialog(QStringLiteral("TSelectLabel"), QStringLiteral("Select Label Template"), 0,
                     parent),
      templates_(templates) {
    const QStringList makers = StockSelection::makerEntries(makersIn(templates_));
    const StockSelection start = StockSelection::forSetup(setup, makers);
    if (start.preselect) preselected_ = setup.templateDescription;

    maker_ = new QComboBox(this);
    maker_->setObjectName(QStringLiteral("Manufacturer"));
    maker_->addItems(makers);
    maker_->setCurrentText(start.maker);
    product_ = new QComboBox(this);
    product_->setObjectName(QStringLiteral("ProductType"));
    product_->addItems(StockSelection::productEntries());
    product_->setCurrentText(start.product);
    european_ = new QCheckBox(QStringLiteral("European paper sizes only (A4, A5)"), this);
    european_->setObjectName(QStringLiteral("EuropeanOnly"));
    auto* lists = new QHBoxLayout;
    lists->addWidget(maker_);
    lists->addWidget(product_);
    lists->addWidget(european_);
    body()->addLayout(lists);

    grid_ = makeDescriptionGrid("TemplateGrid", this);
    grid_->installEventFilter(this);
    details_ = new QLabel(this);
    details_->setObjectName(QStringLiteral("TemplateDetails"));
    auto* row = new QHBoxLayout;
    row->addWidget(grid_, 1);
    row->addWidget(details_);
    body()->addLayout(row);

    connect(maker_, &QComboBox::currentIndexChanged, this, &TSelectLabel::requery);
    connect(product_, &QComboBox::currentIndexChanged, this, &TSelectLabel::requery);
    connect(european_, &QCheckBox::toggled, this, &TSelectLabel::requery);
    connect(grid_, &QTableWidget::currentCellChanged, this, &TSelectLabel::showCurrent);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!shown_.empty()) accept();
    });
    requery();
    resize(640, 420);
}

void TSelectLabel::requery() {
    const StockSelection selection{maker_->currentText(), product_->currentText(),
                                   european_->isChecked()};
    templates_.setQuery(selection.query().toStdString());
    shown_.clear();
    for (templates_.first(); !templates_.eof(); templates_.next()) {
        shown_.push_back(readLabelStock(templates_));
    }
    const QString keep = grid_->currentRow() >= 0 && grid_->currentRow() < int(grid_->rowCount())
                             ? grid_->item(grid_->currentRow(), 0)->text()
                             : preselected_;
    QSignalBlocker quiet(grid_);
    grid_->setRowCount(int(shown_.size()));
    int current = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const QString description = shown_[i].templateDescription;
        grid_->setItem(int(i), 0, new QTableWidgetItem(description));
        if (description == keep) current = int(i);
    }
    const bool any = !shown_.empty();
    grid_->setEnabled(any);
    findChild<QPushButton*>(QStringLiteral("OkButton"))->setEnabled(any);
    if (any) grid_->setCurrentCell(current, 0);
    showCurrent();
}

void TSelectLabel::showCurrent() {
    const auto stock = chosen();
    if (!stock) {
        details_->clear();
        return;
    }
    const auto inches = [](double v) { return QString::number(v, 'f', 3); };
    details_->setText(QStringLiteral("Label Height: %1\nLabel Width: %2\n# Across: %3\n# Down: %4\n"
                                     "Paper Width: %5\nPaper Height: %6")
                          .arg(inches(stock->labelHeight), inches(stock->labelWidth))
                          .arg(stock->across)
                          .arg(stock->down)
                          .arg(inches(stock->sheetWidth), inches(stock->sheetHeight)));
}

std::optional<LabelSetup> TSelectLabel::chosen() const {
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(shown_.size())) return std::nullopt;
    return shown_[std::size_t(row)];
}

bool TSelectLabel::eventFilter(QObject* watched, QEvent* event) {
    // The Insert key adds nothing to this list.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        return true;
    }
    return PropertyDialog::eventFilter(watched, event);
}

}  // namespace vm
