#pragma once
// The records of a table read back as rows of field names and values, for
// comparing what an import or export wrote.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "xbase/table.h"

namespace vm::test {

using Record = std::map<std::string, std::string>;

// The records by last name, only the non-empty values of the fields named.
inline std::vector<Record> recordsOf(xbase::Table& table, const std::vector<std::string>& fields) {
    std::vector<Record> records;
    for (table.first(); !table.eof(); table.next()) {
        Record r;
        for (const std::string& f : fields) {
            if (const std::string v = table.getString(f); !v.empty()) r[f] = v;
        }
        records.push_back(r);
    }
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.at("LNAME") < b.at("LNAME"); });
    return records;
}

}  // namespace vm::test
