#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vm::tools {

// One record of a CSV text and the line it starts on (1-based).
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> values;
};

// Splits RFC 4180 text into records: values separated by commas, records by
// CR LF or LF, values in double quotes may hold commas, quotes (doubled) and
// line breaks. A UTF-8 byte order mark at the start and empty lines are
// skipped. Malformed quoting throws xbase::Error (Kind::Format) naming the
// line.
std::vector<CsvRecord> readCsvRecords(std::string_view text);

}  // namespace vm::tools
