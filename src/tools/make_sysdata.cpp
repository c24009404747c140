// Turns the CSV source of a system table into the DBF table and its
// structural index delivered with the program.
//
//   make_sysdata SOURCE.csv TARGET.DBF TAG "KEY EXPRESSION"

#include <exception>
#include <filesystem>
#include <iostream>

#include "sysdata_builder.h"
#include "sysdata_source.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: make_sysdata SOURCE.csv TARGET.DBF TAG \"KEY EXPRESSION\"\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path target = argv[2];
    try {
        vm::tools::SysdataSource table = vm::tools::readSysdataSource(source);
        try {
            vm::tools::buildSysdataTable(table, target, {argv[3], argv[4]});
        } catch (const std::exception& e) {
            throw std::runtime_error(source.filename().string() + ": " + e.what());
        }
    } catch (const std::exception& e) {
        std::cerr << "make_sysdata: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
