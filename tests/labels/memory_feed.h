#pragma once

#include <QString>
#include <vector>

#include "labels/label_print_run.h"
#include "layout/record_source.h"
#include "layout/single_labels.h"

namespace vm::test {

// Records held in memory whose only field, LNAME ("Last Name"), reads
// prefix + the record's number from 1 (two digits when `width` is 2).
class MemoryFeed : public LabelRecordFeed {
public:
    MemoryFeed(int count, const QString& prefix, int width = 0) {
        for (int i = 1; i <= count; ++i) {
            MemoryRecord r(std::vector<RecordField>{{QStringLiteral("LNAME"), QStringLiteral("Last Name")}});
            r.set(QStringLiteral("LNAME"), prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')));
            rows_.push_back(r);
        }
    }
    bool atEnd() const override { return at_ >= rows_.size(); }
    void advance() override { ++at_; }
    const RecordSource& record() const override { return rows_[at_]; }

private:
    std::vector<MemoryRecord> rows_;
    std::size_t at_ = 0;
};

// A data label showing LNAME ("Last Name") near a label's top-left corner.
class LastNameLabel : public TGPDLabel {
public:
    LastNameLabel() {
        setDataFieldName(QStringLiteral("LNAME"));
        setDataFieldDescript(QStringLiteral("Last Name"));
        setBounds(10, 10, 150, 20);
    }
};

}  // namespace vm::test
