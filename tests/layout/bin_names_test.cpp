#include "layout/bin_names.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vm {
namespace {

void touch(const QDir& dir, const QString& name) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(LayoutFileNames, NewNameIsTheFirstFreeOfItsExtension) {
    QTemporaryDir temp;
    const QDir dir(temp.path());
    EXPECT_EQ(newLayoutFileName(dir.path(), LayoutFileKind::Label), "BIN00001.L");
    touch(dir, "BIN00001.L");
    touch(dir, "bin00002.l");  // letter case does not make a name free
    touch(dir, "BIN00004.L");
    touch(dir, "BIN00003.E");
    EXPECT_EQ(newLayoutFileName(dir.path(), LayoutFileKind::Label), "BIN00003.L");
    EXPECT_EQ(newLayoutFileName(dir.path(), LayoutFileKind::Envelope), "BIN00001.E");
    EXPECT_EQ(newLayoutFileName(dir.path(), LayoutFileKind::Report), "BIN00001.R");
}

TEST(LayoutFileNames, AllNamesTakenIsRefused) {
    int asked = 0;
    const auto none = firstFreeLayoutFileName(LayoutFileKind::Report, [&](const QString&) {
        ++asked;
        return true;
    });
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(asked, 99999);
    const auto last = firstFreeLayoutFileName(
        LayoutFileKind::Report, [](const QString& name) { return name != "BIN99999.R"; });
    EXPECT_EQ(last, "BIN99999.R");
}

struct TableValueCase {
    const char* value;
    const char* name;  // "" when refused
};

class TableValue : public testing::TestWithParam<TableValueCase> {};

TEST_P(TableValue, IsAFileNameOnlyInTheLayoutForm) {
    const auto name = layoutFileNameFromTable(GetParam().value);
    EXPECT_EQ(name.value_or(""), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TableValue,
    testing::Values(TableValueCase{"BIN00001.L", "BIN00001.L"},
                    TableValueCase{"BIN12345.E  ", "BIN12345.E"},
                    TableValueCase{"BIN99999.R", "BIN99999.R"}, TableValueCase{"", ""},
                    TableValueCase{"BIN0001.L", ""}, TableValueCase{"BIN000001.L", ""},
                    TableValueCase{"BIN00001.X", ""}, TableValueCase{"BIN0000A.L", ""},
                    TableValueCase{"../BIN01.L", ""}, TableValueCase{"/etc/passwd", ""},
                    TableValueCase{"..\\BIN001.L", ""}, TableValueCase{" BIN00001.L", ""},
                    TableValueCase{"BIN00001.L/", ""}, TableValueCase{"bin00001.l", ""}));

TEST(TableValue, KindMustMatchWhenGiven) {
    EXPECT_EQ(layoutFileNameFromTable("BIN00001.E", LayoutFileKind::Envelope), "BIN00001.E");
    EXPECT_FALSE(layoutFileNameFromTable("BIN00001.E", LayoutFileKind::Label));
}

}  // namespace
}  // namespace vm
