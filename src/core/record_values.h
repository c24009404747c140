#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

// A record's new values as field name and UTF-8 text; a memo field takes its
// text too.
using RecordValues = std::vector<std::pair<std::string, std::string>>;

// Throws the table's own error for the first value it cannot hold (code
// page, width, type), before anything is written.
void requireFits(const xbase::Table& table, const RecordValues& values);

// Writes the values into the current record and commits it: all of them or,
// when one is refused, none (they are checked first).
void writeRecord(xbase::Table& table, const RecordValues& values);

// Appends a record with these values; the file gets the whole record or, when
// a value is refused, nothing at all.
void appendRecord(xbase::Table& table, const RecordValues& values);

}  // namespace vm
