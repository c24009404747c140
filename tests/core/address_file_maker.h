#pragma once
// Address files for the window tests.

#include <QString>
#include <QStringList>
#include <optional>

#include <gtest/gtest.h>

#include "core/address_file.h"
#include "core/messages.h"

namespace vm::test {

// A new address file at `file` holding these last names in this physical
// order, closed again.
inline QString makeAddressFile(const QString& file, const QStringList& lastNames) {
    MessageScript quiet;
    EXPECT_TRUE(address_file::create(file, NewFileWidths()));
    std::optional<xbase::Table> t = address_file::openTableFile(file);
    EXPECT_TRUE(t.has_value());
    if (!t) return file;
    for (const QString& last : lastNames) {
        t->append();
        t->setString("LNAME", last.toStdString());
        t->commit();
    }
    t->close();
    return file;
}

}  // namespace vm::test
