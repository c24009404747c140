#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Commands over the envelope layouts of sysdata/:
//   envelopes list [--sysdata DIR]
//   envelopes print FILE.DBF --layout DESCRIPTION --pdf OUT.pdf [--filter F.FLT]
//                   [--order NAME] [--sysdata DIR]
// Nothing when args name another command; else the exit status.
std::optional<int> runEnvelopeCommand(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err);

extern const char* const kEnvelopeUsage;

}  // namespace vm::cli
