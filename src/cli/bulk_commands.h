#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// The list maintenance commands over an address file:
//   zipcount FILE.DBF [--digits 3|5] [--filter F.FLT]
//   replace FILE.DBF --field F --find TEXT --with TEXT [--contains] [--ignore-case]
//           [--matching-text] [--filter F.FLT]
//   case FILE.DBF --fields F1,F2|all --to upper|lower|capital [--filter F.FLT]
// Nothing when args name another command; else the exit status.
std::optional<int> runBulkCommand(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err);

extern const char* const kBulkUsage;

}  // namespace vm::cli
