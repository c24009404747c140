#include "maintenance/statezip/statezip_grid_model.h"

#include "core/field_text.h"
#include "core/messages.h"
#include "core/record_values.h"
#include "xbase/table.h"

namespace vm {

StateZipGridModel::StateZipGridModel(xbase::Table& table, std::vector<GridColumn> columns,
                                     QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {}

void StateZipGridModel::setRows(std::vector<std::uint32_t> recNos) {
    beginResetModel();
    rows_ = std::move(recNos);
    endResetModel();
}

void StateZipGridModel::addComputedColumn(QString title,
                                          std::function<QString(const xbase::Table&)> value) {
    beginResetModel();
    computed_.push_back({std::move(title), std::move(value)});
    endResetModel();
}

void StateZipGridModel::refreshRow(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int StateZipGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int StateZipGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(computed_.size() + columns_.size());
}

bool StateZipGridModel::goToRow(int row) const {
    if (row < 0 || row >= int(rows_.size())) return false;
    table_.go(rows_[std::size_t(row)]);
    return !table_.eof();
}

QVariant StateZipGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (!goToRow(index.row())) return {};
    const int column = index.column();
    if (column < int(computed_.size())) return computed_[std::size_t(column)].value(table_);
    return fieldText(table_, columns_[std::size_t(column) - computed_.size()].field);
}

QVariant StateZipGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < int(computed_.size())) return computed_[std::size_t(section)].title;
    return columns_[std::size_t(section) - computed_.size()].title;
}

Qt::ItemFlags StateZipGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() >= int(computed_.size())) f |= Qt::ItemIsEditable;
    return f;
}

bool StateZipGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() < int(computed_.size())) return false;
    if (!goToRow(index.row())) return false;
    const char* field = columns_[std::size_t(index.column()) - computed_.size()].field;
    try {
        writeRecord(table_, {{field, value.toString().toStdString()}});
    } catch (const std::exception& error) {
        showError(QString::fromStdString(error.what()), QStringLiteral("Error"));
        return false;
    }
    refreshRow(index.row());
    return true;
}

}  // namespace vm
