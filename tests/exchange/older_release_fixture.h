#pragma once
// Address files of the program's releases 1.x and 2.x, made for a test, and
// the records of a table read back.

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exchange/older_release.h"
#include "record_rows.h"
#include "xbase/table.h"

namespace vm::test {

// A file with the release's fields (and `extra` ones), all text of 40 but
// ISDEL, a logical, and MEMO. A record's "DELETED" marks it deleted.
inline void makeOlderFile(const std::filesystem::path& path, OlderRelease release,
                          const std::vector<Record>& records,
                          const std::vector<std::string>& extra = {}) {
    std::vector<xbase::FieldDeclaration> fields;
    std::vector<std::string> names = olderReleaseFields(release);
    names.insert(names.end(), extra.begin(), extra.end());
    for (const std::string& name : names) {
        if (name == "MEMO") {
            fields.push_back({name, xbase::FieldType::Memo, 10});
        } else if (name == "ISDEL") {
            fields.push_back({name, xbase::FieldType::Logical, 1});
        } else {
            fields.push_back({name, xbase::FieldType::Character, 40});
        }
    }
    xbase::Table table = xbase::Table::create(path, fields);
    for (const Record& r : records) {
        table.append();
        for (const auto& [field, value] : r) {
            if (field == "DELETED") continue;
            if (field == "MEMO") {
                table.setMemo(table.requireField(field), value);
            } else {
                table.setString(field, value);
            }
        }
        if (r.count("DELETED")) table.deleteRecord();
        table.commit();
    }
}

}  // namespace vm::test
