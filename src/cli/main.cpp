/*
 * Hands the words after the program name to the command dispatcher, writing to standard output and
 * error.
 */
#include <iostream>

#include "cli/commands.h"
#include "core/process_memory.h"

int main(int argc, char** argv) {
    vm::keepFreedMemoryForReuse();
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return vm::cli::run(args, std::cout, std::cerr);
}
