#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// The duplicate check over an address file, its pairs as CSV:
//   dupes FILE.DBF [--mode name|initial|street|similar] [--chars N] [--nicknames FILE]
// Nothing when args name another command; else the exit status.
std::optional<int> runDupCommand(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err);

extern const char* const kDupUsage;

}  // namespace vm::cli
