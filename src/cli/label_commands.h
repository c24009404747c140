#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Commands over the label setups and the label stock templates of sysdata/:
//   labels list [--sysdata DIR]
//   labels stocks [--maker M] [--search TEXT] [--sysdata DIR]
// Nothing when args name another command; else the exit status.
std::optional<int> runLabelCommand(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err);

extern const char* const kLabelUsage;

}  // namespace vm::cli
