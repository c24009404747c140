#pragma once

#include "labels/label_print_run.h"
#include "layout/record_source.h"

namespace xbase {
class Table;
}

namespace vm {

// The records of an address table in its current order and query, from the
// first.
class TableLabelFeed : public LabelRecordFeed {
public:
    explicit TableLabelFeed(xbase::Table& table);
    bool atEnd() const override;
    void advance() override;
    const RecordSource& record() const override { return source_; }

private:
    xbase::Table& table_;
    TableRecordSource source_;
};

}  // namespace vm
