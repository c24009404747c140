#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

#include "records/order_rows.h"

namespace xbase {
class Table;
}

namespace vm {

class CalculatedFields;

// The table's field order at first: stored and calculated fields together,
// as the browse grid's FIELDS.LST lists them.
const QStringList& initialFieldOrder();

// A column of the browse grid: the field, its title and its width in
// characters (0 for the check-box column).
struct BrowseColumn {
    QString field;
    QString title;
    int width;
};
// The fields the grid can show, by name; nothing for the others.
std::optional<BrowseColumn> browseColumn(const QString& field);

// The browse grid's rows: the records of the table's current order and
// query, read only when shown. Column 0.. follow `fieldOrder` (the names the
// grid shows, others skipped). The table's current record is put back after
// every read.
class AddressBrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    AddressBrowseModel(xbase::Table& table, const CalculatedFields& calculated,
                       const QStringList& fieldOrder, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<BrowseColumn>& columns() const { return columns_; }
    std::optional<std::uint32_t> recordAt(int row) const;
    std::optional<int> rowOf(std::uint32_t recNo) const;
    // Rows whose record numbers have been found so far (for tests and the
    // benchmark: a lazy grid finds few).
    std::size_t rowsFound() const { return rows_->known(); }
    // Records read for display so far.
    std::size_t recordsRead() const { return recordsRead_; }

    // Reads a row again after its record changed; when the change took it
    // out of the query, or the query itself changed (a filter that no longer
    // matched was dropped), every row is found afresh.
    void recordChanged(int row);
    // Finds every row afresh (a different query or order).
    void reload();

    // Whether every row shown is exactly placed. On a large file a record's
    // row is first estimated; settleRows() counts on toward the exact row,
    // about `records` records a call, and returns whether more is to come.
    // When the count moves rows, the model is reset and rowsMoved() is
    // emitted, so the view can show the current record at its true place.
    bool rowsSettled() const { return rows_->settled(); }
    bool settleRows(std::uint32_t records);

signals:
    void rowsMoved();

private:
    const QStringList& rowValues(int row) const;

    xbase::Table& table_;
    const CalculatedFields& calculated_;
    std::vector<BrowseColumn> columns_;
    mutable std::unique_ptr<OrderRows> rows_;
    std::string rowsQuery_;  // the query the rows were found under
    // A few hundred rows' texts, the oldest dropped first.
    mutable std::unordered_map<int, QStringList> cache_;
    mutable std::list<int> cacheAge_;
    mutable std::size_t recordsRead_ = 0;
};

}  // namespace vm
