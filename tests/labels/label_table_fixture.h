#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "core/system_tables.h"
#include "labels/label_setup_store.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

namespace vm::test {

// A sysdata folder with an empty LABEL.DBF in description order, and the
// store over it.
class LabelTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sysdata")));
        sysdata_ = dir_.filePath(QStringLiteral("sysdata"));
        table_.emplace(xbase::Table::create((sysdata_ + "/LABEL.DBF").toStdString(),
                                            systemTable(SystemTable::Label).fields));
        table_->createIndex({{"DESCRIPT", "UPPER(descript)"}});
        table_->setOrder(1);
        store_.emplace(*table_, sysdata_);
    }
    // The layout files in sysdata, by name.
    QStringList layoutFiles() const {
        return QDir(sysdata_).entryList({QStringLiteral("*.L")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir_;
    QString sysdata_;
    std::optional<xbase::Table> table_;
    std::optional<LabelSetupStore> store_;
};

}  // namespace vm::test
