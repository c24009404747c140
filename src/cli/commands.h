#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// Runs one command line (without the program name). Results go to out,
// a one-line message to err. Returns the process exit status: 0 on success,
// 1 on a user error.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
