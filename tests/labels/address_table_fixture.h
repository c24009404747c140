#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "core/address_file.h"
#include "core/messages.h"
#include "xbase/table.h"

namespace vm::test {

// An address file with one record for each last name, appended in the
// order given, in last-name order.
inline std::optional<xbase::Table> addressTable(const QTemporaryDir& dir,
                                                const QStringList& lastNames) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("add0001.dbf"));
    MessageScript quiet;
    if (!address_file::create(path, NewFileWidths())) return std::nullopt;
    std::optional<xbase::Table> table = address_file::openTableFile(path);
    if (!table) return std::nullopt;
    for (const QString& name : lastNames) {
        table->append();
        table->setString("LNAME", name.toStdString());
        table->setLogical(table->requireField("ISDEL"), false);
        table->commit();
    }
    table->setShowDeleted(false);
    table->setOrder("LNAME");
    table->first();
    return table;
}

// The record number of the first record with that last name.
inline std::uint32_t recordOf(xbase::Table& table, const QString& lastName) {
    for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
        table.go(r);
        if (QString::fromStdString(table.getString("LNAME")) == lastName) return r;
    }
    return 0;
}

}  // namespace vm::test
