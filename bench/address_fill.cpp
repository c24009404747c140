// Appends generated address records to an existing address file by bulk
// writing, as an import does; optionally marks every K-th record deleted.
// Used to make large test files and by the kill test, whose appends it is.
//
//   address_fill FILE.DBF COUNT [--delete-every K]

#include <iostream>
#include <string>

#include "address_table.h"

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--delete-every")) {
        std::cerr << "usage: address_fill FILE.DBF COUNT [--delete-every K]\n";
        return 2;
    }
    try {
        const std::string path = argv[1];
        const auto count = static_cast<std::uint32_t>(std::stoul(argv[2]));
        {
            xbase::Table table = xbase::Table::open(path);
            vm::bench::appendAddresses(table, count);
        }
        if (argc == 5) {
            const unsigned long every = std::stoul(argv[4]);
            xbase::Table table = xbase::Table::open(path);
            table.setBulkWrite(true);
            for (std::uint32_t n = every; every > 0 && n <= table.recordCount(); n += every) {
                table.go(n);
                table.deleteRecord();
            }
            table.close();
        }
    } catch (const std::exception& e) {
        std::cerr << "address_fill: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
