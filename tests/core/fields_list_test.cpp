#include "core/fields_list.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/data_root.h"
#include "test_support.h"

using namespace vm;
using namespace vm::test;

namespace {

const QStringList kFields = {"Tagged", "FullName", "LNAME",      "FNAME",
                             "CITY",   "EMAIL",    "DisplayDate"};

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class FieldsListTest : public ::testing::Test {
protected:
    FieldsListTest() : root(temp.path()) {
        EXPECT_TRUE(root.ensureDirectories());
        path = fieldsListPath(root);
    }
    QTemporaryDir temp;
    DataRoot root;
    QString path;
};

TEST_F(FieldsListTest, LivesInSysdataWhateverItsLetterCase) {
    EXPECT_EQ(path, QDir(root.sysdataDir()).filePath("FIELDS.LST"));
    writeBytes(QDir(root.sysdataDir()).filePath("fields.lst"), "EMAIL\r\n");
    EXPECT_EQ(fieldsListPath(root), QDir(root.sysdataDir()).filePath("fields.lst"));
}

TEST_F(FieldsListTest, WrittenOrderReadsBackAndIsCrLfText) {
    const QStringList order = {"EMAIL", "Tagged",   "LNAME",      "FNAME",
                               "CITY",  "FullName", "DisplayDate"};
    ASSERT_TRUE(writeFieldsList(path, order));
    EXPECT_EQ(contents(path),
              "EMAIL\r\nTagged\r\nLNAME\r\nFNAME\r\nCITY\r\nFullName\r\nDisplayDate\r\n");
    EXPECT_EQ(readFieldsList(path, kFields), order);
    EXPECT_EQ(applyFieldsList(kFields, readFieldsList(path, kFields)), order);
    // Written again: the file is replaced, not added to.
    ASSERT_TRUE(writeFieldsList(path, {"CITY"}));
    EXPECT_EQ(contents(path), "CITY\r\n");
    EXPECT_EQ(QDir(root.sysdataDir()).entryList(QDir::Files), QStringList{"FIELDS.LST"});
}

struct ReadCase {
    const char* name;
    QByteArray file;
    QStringList listed;  // what reading keeps
    QStringList order;   // the table's field order after applying it
};

TEST_F(FieldsListTest, ReadingKeepsTheKnownNamesOnceInFileOrder) {
    const ReadCase cases[] = {
        {"unknown name first does not shift the others",
         "PAGER\r\nEMAIL\r\nCITY\r\n",
         {"EMAIL", "CITY"},
         {"EMAIL", "CITY", "Tagged", "FullName", "LNAME", "FNAME", "DisplayDate"}},
        {"a repeated name counts where it first stands",
         "CITY\r\nLNAME\r\nCITY\r\n",
         {"CITY", "LNAME"},
         {"CITY", "LNAME", "Tagged", "FullName", "FNAME", "EMAIL", "DisplayDate"}},
        {"LF endings, other letter case, blanks and empty lines",
         "\n  email \nfullname\n\ndisplaydate",
         {"EMAIL", "FullName", "DisplayDate"},
         {"EMAIL", "FullName", "DisplayDate", "Tagged", "LNAME", "FNAME", "CITY"}},
        {"nothing known keeps the table's order", "X\r\nY\r\n", {}, kFields},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.file);
        const QStringList listed = readFieldsList(path, kFields);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(applyFieldsList(kFields, listed), c.order);
    }
}

TEST_F(FieldsListTest, MissingFileLeavesTheTableOrder) {
    EXPECT_TRUE(readFieldsList(path, kFields).isEmpty());
    EXPECT_EQ(applyFieldsList(kFields, readFieldsList(path, kFields)), kFields);
}

TEST_F(FieldsListTest, FailedWriteKeepsTheOldFile) {
    EXPECT_FALSE(writeFieldsList(temp.filePath("no/such/dir/FIELDS.LST"), {"CITY"}));
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(writeFieldsList(path, {"LNAME", "EMAIL"}));
    QFile::Permissions old = QFile::permissions(root.sysdataDir());
    ASSERT_TRUE(QFile::setPermissions(root.sysdataDir(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(writeFieldsList(path, {"CITY"}));
    QFile::setPermissions(root.sysdataDir(), old);
    EXPECT_EQ(contents(path), "LNAME\r\nEMAIL\r\n");
}

}  // namespace
