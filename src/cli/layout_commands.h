#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Commands over layouts and barcodes; they take no table file:
//   postnet ZIP [--address TEXT] [--type 5|9|11]
//   layout FILE
// Nothing when args name another command; else the exit status.
std::optional<int> runLayoutCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

// The lines the usage text gives these commands.
extern const char* const kLayoutUsage;

}  // namespace vm::cli
