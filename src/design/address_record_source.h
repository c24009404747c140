#pragma once

#include "layout/record_source.h"

namespace vm {

// The address table's current record as printed layouts see it: its
// fields, and while layouts are designed and printed also the full names
// and the city-state-zip line, so data objects can offer and print them.
class AddressRecordSource : public RecordSource {
public:
    explicit AddressRecordSource(const xbase::Table& table) : table_(table), stored_(table) {}
    std::vector<RecordField> fields() const override;
    std::optional<QString> text(const QString& fieldName) const override;

private:
    const xbase::Table& table_;
    TableRecordSource stored_;
};

}  // namespace vm
