#include "records/browse_model.h"

#include "core/calculated_fields.h"
#include "core/field_text.h"
#include "core/keep_record.h"
#include "xbase/table.h"

namespace vm {

namespace {

constexpr std::size_t kCachedRows = 512;

}  // namespace

const QStringList& initialFieldOrder() {
    static const QStringList order = {QStringLiteral("Tagged"),
                                      QStringLiteral("FullName"),
                                      QStringLiteral("FullNameWithPrefix"),
                                      QStringLiteral("CityStateZip"),
                                      QStringLiteral("LNAME"),
                                      QStringLiteral("FNAME"),
                                      QStringLiteral("MIDDLE"),
                                      QStringLiteral("PREFIX"),
                                      QStringLiteral("TITLE"),
                                      QStringLiteral("ORG"),
                                      QStringLiteral("STREET"),
                                      QStringLiteral("STREET2"),
                                      QStringLiteral("CITY"),
                                      QStringLiteral("STATE"),
                                      QStringLiteral("ZIP"),
                                      QStringLiteral("COUNTRY"),
                                      QStringLiteral("PHONE"),
                                      QStringLiteral("PHONE2"),
                                      QStringLiteral("FAX"),
                                      QStringLiteral("EMAIL"),
                                      QStringLiteral("CODES"),
                                      QStringLiteral("USER1"),
                                      QStringLiteral("USER2"),
                                      QStringLiteral("MEMO"),
                                      QStringLiteral("ISDEL"),
                                      QStringLiteral("DATE"),
                                      QStringLiteral("DisplayDate"),
                                      QStringLiteral("TAG")};
    return order;
}

std::optional<BrowseColumn> browseColumn(const QString& field) {
    static const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {
        {"Tagged", "Tagged", 0},     {"LNAME", "Last Name", 20},  {"FNAME", "First Name", 15},
        {"MIDDLE", "Middle", 1},     {"PREFIX", "Prefix", 4},     {"TITLE", "Title", 20},
        {"ORG", "Organization", 20}, {"STREET", "Address 1", 40}, {"STREET2", "Address 2", 20},
        {"CITY", "City", 15},        {"STATE", "State", 5},       {"ZIP", "Zip/Postal Code", 10},
        {"COUNTRY", "Country", 15},  {"PHONE", "Phone 1", 15},    {"PHONE2", "Phone 2", 15},
        {"FAX", "Fax", 30},          {"EMAIL", "Email", 30},      {"CODES", "Codes", 30},
        {"USER1", "Comment 1", 15},  {"USER2", "Comment 2", 15},  {"DisplayDate", "Date", 12}};
    for (const auto& c : columns) {
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0) {
            return BrowseColumn{QLatin1String(c.field), QLatin1String(c.title), c.width};
        }
    }
    return std::nullopt;
}

AddressBrowseModel::AddressBrowseModel(xbase::Table& table, const CalculatedFields& calculated,
                                       const QStringList& fieldOrder, QObject* parent)
    : QAbstractTableModel(parent), table_(table), calculated_(calculated) {
    for (const QString& field : fieldOrder) {
        if (auto column = browseColumn(field)) columns_.push_back(*column);
    }
    KeepRecord keep(table_);
    rows_ = std::make_unique<OrderRows>(table_);
    rowsQuery_ = table_.query();
}

int AddressBrowseModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_->size());
}

int AddressBrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::optional<std::uint32_t> AddressBrowseModel::recordAt(int row) const {
    if (row < 0) return std::nullopt;
    KeepRecord keep(table_);
    return rows_->recordAt(static_cast<std::uint32_t>(row));
}

std::optional<int> AddressBrowseModel::rowOf(std::uint32_t recNo) const {
    KeepRecord keep(table_);
    if (auto row = rows_->rowOf(recNo)) return static_cast<int>(*row);
    return std::nullopt;
}

const QStringList& AddressBrowseModel::rowValues(int row) const {
    if (auto hit = cache_.find(row); hit != cache_.end()) return hit->second;
    QStringList values;
    {
        KeepRecord keep(table_);
        if (auto recNo = rows_->recordAt(static_cast<std::uint32_t>(row))) {
            table_.go(*recNo);
            ++recordsRead_;
            for (const BrowseColumn& column : columns_) {
                if (auto calculated = calculated_.value(table_, column.field)) {
                    values << *calculated;
                } else {
                    values << fieldText(table_, column.field.toStdString());
                }
            }
        }
    }
    if (cache_.size() >= kCachedRows) {
        cache_.erase(cacheAge_.front());
        cacheAge_.pop_front();
    }
    cacheAge_.push_back(row);
    return cache_.emplace(row, std::move(values)).first->second;
}

QVariant AddressBrowseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(columns_.size())) return {};
    const BrowseColumn& column = columns_[static_cast<std::size_t>(index.column())];
    const bool checkColumn = column.width == 0;
    if (role != Qt::DisplayRole && !(checkColumn && role == Qt::CheckStateRole)) return {};
    const QStringList& values = rowValues(index.row());
    if (index.column() >= values.size()) return {};
    const QString& text = values[index.column()];
    if (checkColumn) {
        if (role == Qt::DisplayRole) return {};
        return text == QStringLiteral("Yes") ? Qt::Checked : Qt::Unchecked;
    }
    return text;
}

QVariant AddressBrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    return columns_[static_cast<std::size_t>(section)].title;
}

void AddressBrowseModel::recordChanged(int row) {
    if (table_.query() != rowsQuery_) return reload();
    bool stillShown = true;
    if (auto recNo = recordAt(row)) {
        KeepRecord keep(table_);
        table_.go(*recNo);
        stillShown = table_.query().empty() || table_.evaluate(table_.query());
    }
    if (!stillShown) return reload();
    cache_.erase(row);
    cacheAge_.remove(row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool AddressBrowseModel::settleRows(std::uint32_t records) {
    bool moved = false;
    {
        KeepRecord keep(table_);
        moved = rows_->settle(records);
    }
    if (moved) {
        beginResetModel();
        cache_.clear();
        cacheAge_.clear();
        endResetModel();
        emit rowsMoved();
    }
    return !rows_->settled();
}

void AddressBrowseModel::reload() {
    beginResetModel();
    cache_.clear();
    cacheAge_.clear();
    {
        KeepRecord keep(table_);
        rows_ = std::make_unique<OrderRows>(table_);
        rowsQuery_ = table_.query();
    }
    endResetModel();
}

}  // namespace vm
