#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "maintenance/duplicates/dup_check.h"

namespace xbase {
class Table;
}

namespace vm {

// The listed records of a duplicate check as rows of an editable grid, read
// from the address table by record number: the tag column, for the similar
// check the reasons, then the address file's visible fields (the street
// second for the street check). An edit is kept for one row at a time and
// written to the file by post() (or when another row is edited); revert()
// drops it.
class DupGridModel : public QAbstractTableModel {
public:
    DupGridModel(xbase::Table& table, const DupResult& result, DupKind kind, QString globalTagId,
                 QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    std::uint32_t recNo(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    int rowOf(std::uint32_t recNo) const;
    // The column of a field (or "Tagged", "Reason"); -1 when not shown.
    int columnOf(const QString& name) const;

    bool isEditing() const { return editedRow_ >= 0; }
    // Writes the pending edit; false (the edit kept) when the table refuses
    // it, the reason in `error`.
    bool post(QString* error = nullptr);
    void revert() override;
    // Marks the row's record deleted (and flagged in ISDEL) and drops the row.
    void deleteRow(int row);
    bool isTagged(int row) const;
    void toggleTag(int row);
    void tagAll();
    bool canTag() const { return !globalTagId_.isEmpty(); }

private:
    struct Column {
        QString name;    // field name, or "Tagged" / "Reason"
        QString title;   // header
        int field = -1;  // table field index for stored fields
    };
    QString storedValue(int row, const Column& column) const;
    void writeTag(std::uint32_t recNo, const QString& value);

    xbase::Table& table_;
    std::vector<std::uint32_t> rows_;
    std::map<std::uint32_t, DupReasons> reasons_;
    std::vector<Column> columns_;
    QString globalTagId_;
    int editedRow_ = -1;
    std::map<int, QString> editedValues_;  // by column
};

}  // namespace vm
