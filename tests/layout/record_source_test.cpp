#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/address_schema.h"
#include "layout/address_label.h"
#include "layout/record_source.h"
#include "xbase/table.h"

namespace vm {
namespace {

TEST(TableRecordSource, ReadsTheCurrentRecordOfAnAddressFileByDisplayLabel) {
    QTemporaryDir dir;
    auto table = xbase::Table::create((dir.path() + "/add0001.dbf").toStdString(),
                                      newAddressFileFields(NewFileWidths()));
    table.append();
    table.setString("FNAME", "Ann");
    table.setString("LNAME", "Lee");
    table.setString("CITY", "Springfield");
    table.setString("STATE", "IL");
    table.setString("ZIP", "62701");
    table.setMemo(*table.layout().find("MEMO"), "a note");
    table.commit();
    table.first();

    const TableRecordSource source(table);
    const auto zip = source.fieldByLabel("Zip/Postal Code");
    ASSERT_TRUE(zip.has_value());
    EXPECT_EQ(zip->name, "ZIP");
    EXPECT_EQ(source.text("LNAME"), "Lee") << "without the blanks that fill the field";
    EXPECT_EQ(source.text("MEMO"), "a note");
    EXPECT_EQ(source.text("NOSUCH"), std::nullopt);
    EXPECT_TRUE(source.labels(RecordFieldKind::Memo).contains("MEMO"));
    EXPECT_FALSE(source.labels(RecordFieldKind::Character).contains("Actual Date"));
    EXPECT_EQ(composeAddress(source, {}), QStringList({"Ann Lee ", "Springfield  IL 62701"}));
}

TEST(MemoryRecord, TheLastFieldWithALabelWins) {
    MemoryRecord record({{"A", "Name"}, {"B", "Name"}});
    EXPECT_EQ(record.fieldByLabel("Name")->name, "B");
    EXPECT_EQ(record.text("a"), "") << "field names ignore letter case";
}

}  // namespace
}  // namespace vm
