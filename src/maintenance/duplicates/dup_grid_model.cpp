/*
 * Presents the records listed by a duplicate check as a Qt table model over the shared address
 * table, reading each cell by moving the table to the row's record number. The constructor fixes
 * the columns once: Tagged, a Reason column for the similar check, then each visible address field
 * the open table has. Edits are buffered in editedValues_ for the single editedRow_ and reach the
 * table only through post(), which checks every value before writing any; setData posts the
 * previous row when a different row is edited. Posting, tagging and deleting each commit to the
 * table at once.
 */
#include "maintenance/duplicates/dup_grid_model.h"

#include <stdexcept>
#include "core/address_schema.h"
#include "core/calculated_fields.h"

#include "xbase/error.h"
#include "xbase/table.h"

namespace vm {

namespace {
// Names of the two computed columns; storedValue and columnOf recognise them by name, and their
// field stays -1, so flags never makes them editable.
const QString kTagged = QStringLiteral("Tagged");
const QString kReason = QStringLiteral("Reason");
}  // namespace

DupGridModel::DupGridModel(xbase::Table& table, const DupResult& result, DupKind kind,
                           QString globalTagId, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      rows_(result.listed),
      globalTagId_(std::move(globalTagId)) {
    // A record can occur in several pairs, so its reasons are OR-ed over all of them and the
    // Reason cell shows the union.
    for (const DupPair& pair : result.pairs) {
        reasons_[pair.first] |= pair.reasons;
        reasons_[pair.second] |= pair.reasons;
    }
    columns_.push_back({kTagged, kTagged});
    if (kind == DupKind::Similar) columns_.push_back({kReason, kReason});
    std::vector<Column> fields;
    // Hidden fields and fields the table lacks are skipped, so column positions depend on the open
    // table; callers look a column up with columnOf rather than by a fixed number.
    for (const AddressField& f : addressFields()) {
        if (!f.visible) continue;
        const auto index = table.fieldIndex(f.name);
        if (!index) continue;
        Column column{QString::fromLatin1(f.name), QString::fromLatin1(f.label),
                      static_cast<int>(*index)};
        // The street check shows the street next to the tag column.
        if (kind == DupKind::Street && column.name == QLatin1String("STREET")) {
            // STREET moves to the front of the field columns, which follow Tagged directly because
            // the street check adds no Reason column.
            fields.insert(fields.begin(), column);
        } else {
            fields.push_back(column);
        }
    }
    columns_.insert(columns_.end(), fields.begin(), fields.end());
}

int DupGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DupGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Linear search; -1 when the record is not listed, for example after deleteRow removed it.
int DupGridModel::rowOf(std::uint32_t recNo) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i] == recNo) return static_cast<int>(i);
    }
    return -1;
}

int DupGridModel::columnOf(const QString& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // Case-insensitive, so "street" finds the STREET column.
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

QString DupGridModel::storedValue(int row, const Column& column) const {
    const std::uint32_t record = recNo(row);
    // Reason is answered from reasons_ without moving the table; a record in no pair gives an
    // empty string.
    if (column.name == kReason) {
        const auto found = reasons_.find(record);
        return found == reasons_.end() ? QString()
                                       : QString::fromStdString(describeReasons(found->second));
    }
    // Moves the shared table's current record even though this method is const, so callers must
    // not rely on the table's position across reads.
    table_.go(record);
    if (column.name == kTagged) {
        return vm::isTagged(QString::fromStdString(table_.getString("TAG")), globalTagId_)
                   ? QStringLiteral("Yes")
                   : QStringLiteral("No");
    }
    return QString::fromStdString(table_.getString(static_cast<std::size_t>(column.field)));
}

QVariant DupGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Values typed into the row being edited override the stored ones, so the grid shows them
    // before post() writes them; other columns of that row still come from the table.
    if (index.row() == editedRow_) {
        const auto edited = editedValues_.find(index.column());
        if (edited != editedValues_.end()) return edited->second;
    }
    return storedValue(index.row(), columns_[static_cast<std::size_t>(index.column())]);
}

QVariant DupGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers show the record number, not the row position.
    if (orientation == Qt::Vertical) return QString::number(recNo(section));
    return columns_[static_cast<std::size_t>(section)].title;
}

Qt::ItemFlags DupGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only columns backed by a table field (field >= 0) are editable.
    if (index.isValid() && columns_[static_cast<std::size_t>(index.column())].field >= 0) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool DupGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // Moving to another row posts the edit of the one left, as a data grid does.
    if (editedRow_ >= 0 && editedRow_ != index.row() && !post()) return false;
    editedRow_ = index.row();
    // A second edit of the same cell replaces the first.
    editedValues_[index.column()] = value.toString();
    emit dataChanged(index, index);
    return true;
}

bool DupGridModel::post(QString* error) {
    // Nothing pending counts as success.
    if (editedRow_ < 0) return true;
    try {
        table_.go(recNo(editedRow_));
        // Every value is checked with refusal before any is written, so a refused value leaves all
        // of the record's fields untouched.
        for (const auto& [column, value] : editedValues_) {
            const Column& c = columns_[static_cast<std::size_t>(column)];
            const std::string utf8 = value.toStdString();
            if (auto refused = table_.refusal(static_cast<std::size_t>(c.field), utf8)) {
                throw std::runtime_error(*refused);
            }
        }
        for (const auto& [column, value] : editedValues_) {
            table_.setString(
                static_cast<std::size_t>(columns_[static_cast<std::size_t>(column)].field),
                value.toStdString());
        }
        table_.commit();
    } catch (const std::exception& e) {
        // On any exception, from refusal, setString or commit, the table is reverted while
        // editedRow_ and editedValues_ are kept, so the typed values stay visible for correction.
        table_.revert();
        if (error) *error = QString::fromStdString(e.what());
        return false;
    }
    const int row = editedRow_;
    editedRow_ = -1;
    editedValues_.clear();
    // The whole row is repainted, since its cells now come from the table instead of the buffer.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}

// Drops the pending values without touching the table; the view then rereads the stored ones.
void DupGridModel::revert() {
    if (editedRow_ < 0) return;
    const int row = editedRow_;
    editedRow_ = -1;
    editedValues_.clear();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DupGridModel::deleteRow(int row) {
    // A pending edit of the row being deleted is dropped, not posted.
    if (row == editedRow_) revert();
    table_.go(recNo(row));
    table_.setLogical(table_.requireField("ISDEL"), true);
    table_.deleteRecord();
    table_.commit();
    // The table is changed and committed before the model removes the row, inside
    // beginRemoveRows/endRemoveRows as Qt requires.
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    // An edit pending on a later row moves up with it: editing row 5 and deleting row 2 leaves the
    // edit on row 4.
    if (editedRow_ > row) --editedRow_;
    endRemoveRows();
}

bool DupGridModel::isTagged(int row) const {
    table_.go(recNo(row));
    return vm::isTagged(QString::fromStdString(table_.getString("TAG")), globalTagId_);
}

void DupGridModel::writeTag(std::uint32_t record, const QString& value) {
    table_.go(record);
    table_.setString("TAG", value.toStdString());
    table_.commit();
}

void DupGridModel::toggleTag(int row) {
    if (!canTag()) return;
    // Clears TAG when the record is tagged, else writes the global tag id, which canTag has just
    // found non-empty.
    writeTag(recNo(row), isTagged(row) ? QString() : globalTagId_);
    const int column = columnOf(kTagged);
    emit dataChanged(index(row, column), index(row, column));
}

void DupGridModel::tagAll() {
    if (!canTag()) return;
    // Each record is written and committed on its own; the Tagged column is then repainted with
    // one signal.
    for (const std::uint32_t record : rows_) writeTag(record, globalTagId_);
    const int column = columnOf(kTagged);
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

}  // namespace vm
