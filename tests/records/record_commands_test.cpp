#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "core/address_file.h"
#include "core/messages.h"
#include "core/test_support.h"
#include "records/record_commands.h"
#include "xbase/table.h"

using namespace vm;

namespace {

using Record = std::map<QString, QString>;

QString clip(const Record& record, const ClipboardGroups& groups = {}) {
    return clipboardText(
        [&record](const char* field) {
            auto it = record.find(QLatin1String(field));
            return it == record.end() ? QString() : it->second;
        },
        groups);
}

TEST(ClipboardText, LinesOfEachGroup) {
    struct Case {
        const char* what;
        Record record;
        ClipboardGroups groups;
        QString expected;
    };
    const Record full = {{"PREFIX", "Dr."},       {"FNAME", "Ann"},       {"MIDDLE", "B"},
                         {"LNAME", "Smith"},      {"TITLE", "Director"},  {"ORG", "Acme"},
                         {"STREET", "1 Main St"}, {"STREET2", "Suite 2"}, {"CITY", "Boston"},
                         {"STATE", "MA"},         {"ZIP", "02110"},       {"COUNTRY", "USA"},
                         {"PHONE", "555-1234"},   {"PHONE2", "555-9876"}, {"CODES", "VIP"},
                         {"USER1", "first"},      {"USER2", "second"}};
    ClipboardGroups phonesOnly{false, false, true, false, false};
    const Case cases[] = {
        {"name with middle initial",
         {{"FNAME", "John"}, {"MIDDLE", "q"}, {"LNAME", "Jones"}},
         {true, false, false, false, false},
         "John q. Jones \r\n"},
        {"only phones, both empty", {{"LNAME", "Jones"}}, phonesOnly, ""},
        {"city line keeps its blank", {}, {false, true, false, false, false}, " \r\n"},
        {"everything",
         full,
         {},
         "Dr. Ann B. Smith \r\nDirector\r\nAcme\r\n1 Main St\r\nSuite 2\r\nBoston  MA "
         "02110\r\nUSA \r\nPhone  :555-1234\r\nPhone 2:555-9876\r\nCodes :VIP\r\nComment 1 "
         ":first\r\nComment 2 :second\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, clip(c.record, c.groups)) << c.what;
}

TEST(ClipboardText, StaysWithinItsLimits) {
    const QString wide(80, QLatin1Char('W'));
    Record record;
    for (const char* field :
         {"PREFIX", "FNAME", "LNAME", "TITLE", "ORG", "STREET", "STREET2", "CITY", "STATE", "ZIP",
          "COUNTRY", "PHONE", "PHONE2", "CODES", "USER1", "USER2"}) {
        record[QLatin1String(field)] = wide;
    }
    const QString text = clip(record);
    EXPECT_LE(text.size(), clipboardTextLimit);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        EXPECT_LE(line.size(), clipboardLineLimit);
    }
    // The name line of four 80-character parts is cut, not dropped.
    EXPECT_EQ(clipboardLineLimit, text.split(QStringLiteral("\r\n")).first().size());
}

TEST(ToggleTag, TwiceLeavesTheTagEmpty) {
    EXPECT_EQ(QStringLiteral("ID1"), toggledTag(QString(), QStringLiteral("ID1")));
    EXPECT_EQ(QString(), toggledTag(QStringLiteral("ID1"), QStringLiteral("ID1")));
    // A tag of an older id counts as untagged: toggling tags the record.
    EXPECT_EQ(QStringLiteral("ID2"), toggledTag(QStringLiteral("ID1"), QStringLiteral("ID2")));
}

TEST(CloneRecord, CopiesTheListedFieldsAndTheMemoButNotTheTag) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("c.dbf"));
    MessageScript quiet;
    ASSERT_TRUE(address_file::create(path, NewFileWidths()));
    std::optional<xbase::Table> t = address_file::openTableFile(path);
    ASSERT_TRUE(t);
    t->append();
    int n = 0;
    for (const QString& field : clonedFields()) {
        const QString value = field.left(2) + QString::number(++n);
        const std::size_t width = t->layout()[t->requireField(field.toStdString())].width;
        t->setString(field.toStdString(), value.left(static_cast<int>(width)).toStdString());
    }
    t->setString("TAG", "ID1");
    t->setLogical(t->requireField("ISDEL"), true);
    t->setMemo(t->requireField("MEMO"), "a note");
    t->commit();
    const std::uint32_t original = t->recNo();

    const std::uint32_t clone = cloneRecord(*t);
    EXPECT_NE(original, clone);
    EXPECT_EQ(clone, t->recNo());
    EXPECT_EQ(2u, t->recordCount());
    for (const QString& field : clonedFields()) {
        t->go(original);
        const std::string before = t->getString(field.toStdString());
        t->go(clone);
        EXPECT_EQ(before, t->getString(field.toStdString())) << field.toStdString();
    }
    t->go(clone);
    EXPECT_EQ("a note", t->getMemo(t->requireField("MEMO")));
    EXPECT_EQ("", t->getString("TAG"));
    EXPECT_FALSE(t->getLogical("ISDEL"));
}

}  // namespace
