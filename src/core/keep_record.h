#pragma once

#include <cstdint>

#include "xbase/table.h"

namespace vm {

// Puts the table back on the record it was on when this goes out of scope,
// however the work in between ends; a record it can no longer go to leaves
// the table where it is.
class KeepRecord {
public:
    explicit KeepRecord(xbase::Table& table) : table_(table), recNo_(table.recNo()) {}
    ~KeepRecord() {
        try {
            table_.go(recNo_);
        } catch (...) {
        }
    }
    KeepRecord(const KeepRecord&) = delete;
    KeepRecord& operator=(const KeepRecord&) = delete;

private:
    xbase::Table& table_;
    std::uint32_t recNo_;
};

}  // namespace vm
