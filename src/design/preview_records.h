#pragma once
// The address records a design window previews: the current one feeds the
// data objects, and the window moves through them.

#include "design/address_record_source.h"

namespace vm {

class PreviewRecords {
public:
    virtual ~PreviewRecords() = default;
    // The current record; null when there is none to show.
    virtual const RecordSource* record() const = 0;
    virtual void first() = 0;
    virtual void prior() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
};

// The address table's current record, moved by the design window; the
// moves stop at either end rather than leaving the table off a record.
class TablePreviewRecords : public PreviewRecords {
public:
    explicit TablePreviewRecords(xbase::Table& table) : table_(table), source_(table) {}
    const RecordSource* record() const override;
    void first() override;
    void prior() override;
    void next() override;
    void last() override;

private:
    xbase::Table& table_;
    AddressRecordSource source_;
};

}  // namespace vm
