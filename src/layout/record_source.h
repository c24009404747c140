#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

enum class RecordFieldKind { Character, Memo, Other };

// A field as the layout objects see it: found by its display label, read by
// its name.
struct RecordField {
    QString name;
    QString label;
    RecordFieldKind kind = RecordFieldKind::Character;
    bool listed = true;  // offered in the field choosers
};

// Where data objects take the current record's values from.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual std::vector<RecordField> fields() const = 0;
    // The value as text without the blanks that fill a character field;
    // nullopt when the source has no such field.
    virtual std::optional<QString> text(const QString& fieldName) const = 0;

    // The last field whose display label equals the given one.
    std::optional<RecordField> fieldByLabel(const QString& label) const;
    // Display labels of the listed fields of one kind, in field order.
    QStringList labels(RecordFieldKind kind) const;
};

// A record held in memory, for tests and previews.
class MemoryRecord : public RecordSource {
public:
    MemoryRecord() = default;
    explicit MemoryRecord(std::vector<RecordField> fields) : fields_(std::move(fields)) {}
    // The fields of an address file with their display labels.
    static MemoryRecord addressRecord();

    void addField(RecordField field);
    void set(const QString& fieldName, const QString& value);

    std::vector<RecordField> fields() const override { return fields_; }
    std::optional<QString> text(const QString& fieldName) const override;

private:
    std::vector<RecordField> fields_;
    std::vector<std::pair<QString, QString>> values_;
};

// The current record of an open address table.
class TableRecordSource : public RecordSource {
public:
    explicit TableRecordSource(const xbase::Table& table) : table_(table) {}
    std::vector<RecordField> fields() const override;
    std::optional<QString> text(const QString& fieldName) const override;

private:
    const xbase::Table& table_;
};

}  // namespace vm
