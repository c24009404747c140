#pragma once

#include <cstdint>
#include <string>

#include "field.h"

namespace xbase {

// Reads a memo field's text (bytes in the table's code page) for a record.
class MemoReader {
public:
    virtual ~MemoReader() = default;
    virtual std::string readMemo(const Field& field, const char* record) const = 0;
};

// What an expression or a key builder sees of one record: its raw bytes
// (data[0] is the deletion flag, '*' when marked), its physical number and
// the way to its memos.
struct RecordView {
    const char* data = nullptr;
    std::uint32_t recNo = 0;
    const MemoReader* memos = nullptr;
};

}  // namespace xbase
