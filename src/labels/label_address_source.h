#pragma once

#include "layout/record_source.h"

namespace vm {

// The address table's current record as labels see it: its fields, and
// while labels are designed and printed also the full names and the
// city-state-zip line, so data labels can offer and print them.
class LabelAddressSource : public RecordSource {
public:
    explicit LabelAddressSource(const xbase::Table& table) : table_(table), stored_(table) {}
    std::vector<RecordField> fields() const override;
    std::optional<QString> text(const QString& fieldName) const override;

private:
    const xbase::Table& table_;
    TableRecordSource stored_;
};

}  // namespace vm
