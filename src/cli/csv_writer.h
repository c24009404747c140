#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Writes rows as comma-separated values: fields quoted when they hold a
// comma, a quote or a line break, quotes doubled, lines ended by CR LF.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    void writeRow(const std::vector<std::string>& fields);

private:
    std::ostream& out_;
};

}  // namespace vm::cli
