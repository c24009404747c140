#pragma once
// An editable grid over chosen records and character fields of a table, for
// the state and ZIP check's result list and the State/Province file.

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

struct GridColumn {
    const char* field;
    QString title;
};

// Each edit is written to the record at once (all or nothing); a value the
// field cannot hold is refused with the table's own words through
// showError and leaves the record as it was. The rows are record numbers.
class StateZipGridModel : public QAbstractTableModel {
public:
    StateZipGridModel(xbase::Table& table, std::vector<GridColumn> columns,
                      QObject* parent = nullptr);

    void setRows(std::vector<std::uint32_t> recNos);
    const std::vector<std::uint32_t>& rows() const { return rows_; }
    xbase::Table& table() { return table_; }

    // A read-only column computed from the record (e.g. "Tagged").
    void addComputedColumn(QString title, std::function<QString(const xbase::Table&)> value);
    // Tells the views the row's record has changed.
    void refreshRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Computed {
        QString title;
        std::function<QString(const xbase::Table&)> value;
    };
    bool goToRow(int row) const;

    xbase::Table& table_;
    std::vector<GridColumn> columns_;
    std::vector<Computed> computed_;
    std::vector<std::uint32_t> rows_;
};

}  // namespace vm
