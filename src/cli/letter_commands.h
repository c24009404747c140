#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Commands over the letters of sysdata/LETTER.DBF:
//   letters list [--sysdata DIR]
//   letters add DESCRIPTION FILE.rtf [--sysdata DIR]
//   letters print FILE.DBF --letter DESCRIPTION --pdf OUT.pdf [--filter F.FLT]
//                 [--order NAME] [--copies N] [--sysdata DIR]
// Nothing when args name another command; else the exit status.
std::optional<int> runLetterCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

extern const char* const kLetterUsage;

}  // namespace vm::cli
