#pragma once
// An address file with chosen field values, for the filter tests.

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/address_file.h"
#include "core/address_schema.h"
#include "core/messages.h"
#include "xbase/table.h"

namespace vm::test {

using Record = std::map<QString, QString>;

// A new address file holding `records` in this physical order, open with
// the deleted records hidden as the main window has it.
class FilterAddressFile {
public:
    explicit FilterAddressFile(const std::vector<Record>& records) {
        path_ = dir_.filePath(QStringLiteral("filter.DBF"));
        MessageScript quiet;
        EXPECT_TRUE(address_file::create(path_, NewFileWidths()));
        table_ = address_file::openTableFile(path_);
        EXPECT_TRUE(table_.has_value());
        for (const Record& r : records) {
            table_->append();
            for (const auto& [field, value] : r) {
                table_->setString(field.toStdString(), value.toStdString());
            }
            table_->commit();
        }
        table_->setShowDeleted(false);
        table_->setOrder("LNAME");
    }

    xbase::Table& table() { return *table_; }
    const QString& path() const { return path_; }
    QString dir() const { return dir_.path(); }

    // Marks the record with this last name deleted, as the main window does.
    void remove(const QString& lastName) {
        table_->setShowDeleted(true);
        for (table_->first(); !table_->eof(); table_->next()) {
            if (QString::fromStdString(table_->getString("LNAME")) != lastName) continue;
            table_->deleteRecord();
            table_->setLogical(table_->requireField("ISDEL"), true);
            table_->commit();
            break;
        }
        table_->setShowDeleted(false);
    }

    // A field of every record the query lets through, in the order.
    QStringList shown(const char* field = "LNAME") {
        QStringList values;
        for (table_->first(); !table_->eof(); table_->next()) {
            values << QString::fromStdString(table_->getString(field));
        }
        return values;
    }

private:
    QTemporaryDir dir_;
    QString path_;
    std::optional<xbase::Table> table_;
};

}  // namespace vm::test
