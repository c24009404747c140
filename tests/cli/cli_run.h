#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace vm::cli::test {

// One command line run as the program would: its status and both outputs.
struct Result {
    int status;
    std::string out;
    std::string err;
};

inline Result runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace vm::cli::test
