#include "record_source.h"

#include "core/address_schema.h"
#include "xbase/table.h"

namespace vm {

std::optional<RecordField> RecordSource::fieldByLabel(const QString& label) const {
    std::optional<RecordField> found;
    for (const RecordField& f : fields()) {
        if (f.label == label) found = f;
    }
    return found;
}

QStringList RecordSource::labels(RecordFieldKind kind) const {
    QStringList out;
    for (const RecordField& f : fields()) {
        if (f.kind == kind && f.listed) out << f.label;
    }
    return out;
}

namespace {

RecordFieldKind kindOf(xbase::FieldType type) {
    switch (type) {
        case xbase::FieldType::Character:
            return RecordFieldKind::Character;
        case xbase::FieldType::Memo:
            return RecordFieldKind::Memo;
        default:
            return RecordFieldKind::Other;
    }
}

// The memo of an address file has no display label of its own; the memo
// objects know it as "MEMO".
RecordField addressRecordField(const AddressField& f) {
    RecordField field;
    field.name = QString::fromLatin1(f.name);
    field.label = *f.label ? QString::fromLatin1(f.label) : field.name;
    field.kind = kindOf(f.type);
    field.listed = f.visible || field.kind == RecordFieldKind::Memo;
    return field;
}

}  // namespace

MemoryRecord MemoryRecord::addressRecord() {
    MemoryRecord record;
    for (const AddressField& f : addressFields()) record.addField(addressRecordField(f));
    return record;
}

void MemoryRecord::addField(RecordField field) {
    fields_.push_back(std::move(field));
}

void MemoryRecord::set(const QString& fieldName, const QString& value) {
    for (auto& [name, text] : values_) {
        if (name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            text = value;
            return;
        }
    }
    values_.emplace_back(fieldName, value);
}

std::optional<QString> MemoryRecord::text(const QString& fieldName) const {
    bool known = false;
    for (const RecordField& f : fields_) {
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) known = true;
    }
    if (!known) return std::nullopt;
    for (const auto& [name, value] : values_) {
        if (name.compare(fieldName, Qt::CaseInsensitive) == 0) return value;
    }
    return QString();
}

std::vector<RecordField> TableRecordSource::fields() const {
    std::vector<RecordField> out;
    for (const xbase::Field& f : table_.layout().fields()) {
        const QString name = QString::fromStdString(f.name);
        if (const AddressField* known = findAddressField(name)) {
            out.push_back(addressRecordField(*known));
        } else {
            out.push_back({name, name, kindOf(f.type), true});
        }
    }
    return out;
}

std::optional<QString> TableRecordSource::text(const QString& fieldName) const {
    const std::string name = fieldName.toStdString();
    const auto index = table_.layout().find(name);
    if (!index || !table_.isOpen()) return std::nullopt;
    try {
        return QString::fromStdString(table_.getString(*index));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace vm
