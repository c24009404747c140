#pragma once
// The address records a label design previews: the current one feeds the
// data objects, and the design window moves through them.

namespace vm {

class RecordSource;

class LabelRecords {
public:
    virtual ~LabelRecords() = default;
    // The current record; null when there is none to show.
    virtual const RecordSource* record() const = 0;
    virtual void first() = 0;
    virtual void prior() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
};

}  // namespace vm
