#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Imports into and exports from an address file:
//   import FILE.DBF SOURCE (--csv | --dbf | --vcard) [--match "COL=FIELD,..."]
//          [--preset outlook|google] [--encoding utf-8|cp1252] [--first-row names|data]
//   export FILE.DBF OUT (--csv | --dbf | --vcard) [--filter F.FLT] [--fields F1,F2,...]
// Nothing when args name another command; else the exit status.
std::optional<int> runExchangeCommand(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err);

extern const char* const kExchangeUsage;

}  // namespace vm::cli
