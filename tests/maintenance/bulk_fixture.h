#pragma once
// Small address files for the list maintenance tests: one record a row of
// field values, with every one of the 26 tags.

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/address_file.h"
#include "core/messages.h"
#include "xbase/table.h"

namespace vm::test {

using Row = std::map<std::string, std::string>;  // field -> value; "ISDEL" "T"; "*" marks deleted

inline std::optional<xbase::Table> bulkTable(const QTemporaryDir& dir,
                                             const std::vector<Row>& rows) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bulk.dbf"));
    MessageScript quiet;
    if (!address_file::create(path, NewFileWidths())) return std::nullopt;
    std::optional<xbase::Table> table = address_file::openTableFile(path);
    if (!table) return std::nullopt;
    const std::size_t isdel = table->requireField("ISDEL");
    for (const Row& row : rows) {
        table->append();
        table->setLogical(isdel, false);
        for (const auto& [field, value] : row) {
            if (field == "ISDEL") {
                table->setLogical(isdel, value == "T");
            } else if (field == "*") {  // deleted as the program deletes: both marks
                table->setLogical(isdel, true);
                table->deleteRecord();
            } else {
                table->setString(field, value);
            }
        }
        table->commit();
    }
    table->setShowDeleted(false);
    return table;
}

// One field of every record, in physical order.
inline std::vector<std::string> column(xbase::Table& table, const char* field) {
    std::vector<std::string> values;
    for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
        table.go(r);
        values.push_back(table.getString(field));
    }
    return values;
}

// One field of the records in the current order.
inline std::vector<std::string> inOrder(xbase::Table& table, const char* field) {
    std::vector<std::string> values;
    for (table.first(); !table.eof(); table.next()) values.push_back(table.getString(field));
    return values;
}

}  // namespace vm::test
