#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Commands over the reports of sysdata/:
//   reports list [--sysdata DIR]
//   reports print FILE.DBF (--report DESCRIPTION | --builtin 1..4) --pdf OUT.pdf
//                 [--filter F.FLT] [--order NAME] [--title TEXT] [--memo] [--codes]
//                 [--one-per-page] [--sysdata DIR]
// Nothing when args name another command; else the exit status.
std::optional<int> runReportCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

extern const char* const kReportUsage;

}  // namespace vm::cli
