#pragma once

#include <functional>
#include <optional>

#include "design/address_record_source.h"
#include "labels/label_print_run.h"
#include "labels/presort.h"

namespace xbase {
class Table;
}

namespace vm {

// The ZIP of every record the table's query lets through, in record order;
// `progress` is told the record number every 100 records and may stop the
// reading by returning false (then nothing is returned).
std::optional<std::vector<PresortRecord>> readPresortZips(
    xbase::Table& table, const std::function<bool(std::uint32_t recNo)>& progress = {});

// A presorted run: the plan's headings and records, each record made the
// table's current one.
class PresortFeed : public LabelRecordFeed {
public:
    PresortFeed(xbase::Table& table, const PresortPlan& plan);
    bool atEnd() const override { return at_ >= plan_.steps.size(); }
    void advance() override;
    const RecordSource& record() const override { return source_; }
    QString heading() const override;

private:
    void showStep();

    xbase::Table& table_;
    const PresortPlan& plan_;
    AddressRecordSource source_;  // with the calculated lines, as in plain runs
    std::size_t at_ = 0;
};

}  // namespace vm
