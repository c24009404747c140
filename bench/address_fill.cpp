// Appends generated address records to an existing address file by bulk
// writing, as an import does; then optionally marks every K-th record
// deleted, or sets every K-th record's street to "EDITED <record number>"
// (bulk edits of an indexed field, as a search and replace makes). Used to
// make large test files and by the kill test, whose appends and edits these
// are.
//
//   address_fill FILE.DBF COUNT [--delete-every K | --edit-every K]

#include <iostream>
#include <string>

#include "address_table.h"

int main(int argc, char** argv) {
    const std::string then = argc == 5 ? argv[3] : "";
    if (argc != 3 && !(argc == 5 && (then == "--delete-every" || then == "--edit-every"))) {
        std::cerr << "usage: address_fill FILE.DBF COUNT [--delete-every K | --edit-every K]\n";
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
            const std::size_t street = table.requireField("STREET");
            for (std::uint32_t n = every; every > 0 && n <= table.recordCount(); n += every) {
                table.go(n);
                if (then == "--delete-every") {
                    table.deleteRecord();
                } else {
                    table.setString(street, "EDITED " + std::to_string(n));
                }
            }
            table.close();
        }
    } catch (const std::exception& e) {
        std::cerr << "address_fill: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
