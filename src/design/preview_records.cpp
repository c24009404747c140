#include "design/preview_records.h"

#include "xbase/table.h"

namespace vm {

const RecordSource* TablePreviewRecords::record() const {
    return table_.eof() ? nullptr : &source_;
}

void TablePreviewRecords::first() {
    table_.first();
}

void TablePreviewRecords::prior() {
    table_.prior();
    if (table_.bof()) table_.first();
}

void TablePreviewRecords::next() {
    table_.next();
    if (table_.eof()) table_.last();
}

void TablePreviewRecords::last() {
    table_.last();
}

}  // namespace vm
