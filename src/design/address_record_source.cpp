#include "design/address_record_source.h"

#include "core/address_schema.h"
#include "core/calculated_fields.h"
#include "xbase/table.h"

namespace vm {

std::vector<RecordField> AddressRecordSource::fields() const {
    std::vector<RecordField> out = stored_.fields();
    for (const CalculatedField& f : calculatedFields()) {
        if (f.extra) out.push_back({QLatin1String(f.name), QLatin1String(f.label)});
    }
    return out;
}

std::optional<QString> AddressRecordSource::text(const QString& fieldName) const {
    if (auto stored = stored_.text(fieldName)) return stored;
    if (!table_.isOpen() || table_.eof()) return std::nullopt;
    // Only the extra fields; the others need the main window's settings.
    CalculatedFields calculated({}, {});
    calculated.setExtraFieldsOn(true);
    for (const CalculatedField& f : calculatedFields()) {
        if (f.extra && fieldName.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) {
            return calculated.value(table_, fieldName);
        }
    }
    return std::nullopt;
}

}  // namespace vm
