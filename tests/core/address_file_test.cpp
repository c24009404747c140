#include "core/address_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/calculated_fields.h"
#include "core/messages.h"
#include "test_support.h"

using namespace vm;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

class AddressFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A new file holding the given last names; the third one marked deleted.
    xbase::Table makeFile(const QString& name, const QStringList& lastNames) {
        MessageScript quiet;
        EXPECT_TRUE(address_file::create(path(name), NewFileWidths()));
        std::optional<xbase::Table> t = address_file::openTableFile(path(name));
        EXPECT_TRUE(t.has_value());
        for (int i = 0; i < lastNames.size(); ++i) {
            t->append();
            t->setString("LNAME", lastNames[i].toStdString());
            t->setLogical(t->requireField("ISDEL"), i == 2);
            t->commit();
            if (i == 2) t->deleteRecord();
        }
        return std::move(*t);
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(AddressFileTest, CreatedFileHasTheFieldsWidthsAndTagsOthersRead) {
    NewFileWidths widths;
    widths.setWidth(0, 50);  // LNAME
    ASSERT_TRUE(address_file::create(path("add0001.DBF"), widths));
    std::optional<xbase::Table> t = address_file::openTableFile(path("add0001.DBF"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->layout().size(), 23u);
    EXPECT_EQ(t->layout()[*t->fieldIndex("LNAME")].width, 50);
    EXPECT_EQ(t->layout()[*t->fieldIndex("FAX")].width, 40);
    EXPECT_EQ(address_file::missingTag(*t), QString());
    EXPECT_EQ(t->tags().size(), 26u);
    const std::string fifty(50, 'W');
    t->append();
    t->setString("LNAME", fifty);
    t->commit();
    EXPECT_EQ(t->getString("LNAME"), fifty);
    t->close();

    const QString fields =
        run("/usr/bin/python3", {"-c",
                                 "import dbfread,sys; t=dbfread.DBF(sys.argv[1]); "
                                 "print(len(t.fields), t.fields[0].length)",
                                 path("add0001.DBF")});
    EXPECT_EQ(fields.trimmed(), "23 50");
    for (const xbase::TagDefinition& tag : addressTags()) {
        const QString dump = run(
            "index_dump", {"--type=char", path("add0001.CDX"), QString::fromStdString(tag.name)});
        EXPECT_EQ(dump.trimmed().section(' ', -1), "1") << tag.name << ": " << dump.toStdString();
    }
}

TEST_F(AddressFileTest, MissingTagAsksToRebuild) {
    xbase::Table t = makeFile("a.dbf", {"Jones", "Brown", "Gone"});
    std::vector<xbase::TagDefinition> lacking = addressTags();
    lacking.pop_back();  // NOTISDEL
    t.createIndex(lacking);
    EXPECT_EQ(address_file::missingTag(t), "NOTISDEL");
    t.close();

    int rebuilds = 0;
    auto rebuild = [&](xbase::Table& table) {
        ++rebuilds;
        address_file::rebuild(table, {}, {});
    };
    {
        MessageScript script;
        script.answer(false);
        address_file::OpenResult no = address_file::open(path("a.dbf"), rebuild);
        EXPECT_TRUE(no.opened);
        EXPECT_FALSE(no.table);
        EXPECT_EQ(script.texts(), QStringList{address_file::rebuildQuestion(path("a.dbf"))});
        EXPECT_EQ(script.shown()[0].caption, "Warning");
    }
    MessageScript script;
    script.answer(true);
    address_file::OpenResult yes = address_file::open(path("a.dbf"), rebuild);
    ASSERT_TRUE(yes.table);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(yes.table->recordCount(), 2u);  // the deleted record is gone
    EXPECT_EQ(yes.table->tags().size(), 26u);
}

TEST_F(AddressFileTest, FilesThatAreNoAddressFilesFailToOpenWithTheMessage) {
    {
        xbase::Table lacking = xbase::Table::create(
            path("lacking.dbf").toStdString(), {{"LNAME", xbase::FieldType::Character, 30, 0}});
        std::vector<xbase::FieldDeclaration> fields = newAddressFileFields(NewFileWidths());
        for (auto& f : fields) {
            if (f.name == "ISDEL") f = {"ISDEL", xbase::FieldType::Character, 1, 0};
        }
        xbase::Table retyped = xbase::Table::create(path("retyped.dbf").toStdString(), fields);
    }
    for (const char* name : {"lacking.dbf", "retyped.dbf", "missing.dbf"}) {
        SCOPED_TRACE(name);
        MessageScript script;
        address_file::OpenResult r = address_file::open(path(name), {});
        EXPECT_FALSE(r.opened);
        EXPECT_FALSE(r.table);
        ASSERT_FALSE(script.texts().isEmpty());
        EXPECT_EQ(script.texts().back(), address_file::openFailureMessage(path(name)));
    }
    MessageScript script;
    address_file::open(path("missing.dbf"), {});
    EXPECT_EQ(script.texts().front(), "File " + path("missing.dbf") + " not found");
}

TEST_F(AddressFileTest, RebuildRemovesDeletedRecordsAndLeavesTheTwentySixTags) {
    xbase::Table t = makeFile("r.dbf", {"Jones", "Brown", "Gone", "Adams"});
    t.createTag("EXTRA", "UPPER(CITY)");
    std::vector<int> pack, tags;
    address_file::rebuild(
        t, [&](int p) { pack.push_back(p); }, [&](int p) { tags.push_back(p); });
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_EQ(t.tags().size(), 26u);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.back(), 100);
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
    t.setOrder("LNAME");
    t.first();
    EXPECT_EQ(t.getString("LNAME"), "Adams");
}

TEST(NewFileWidths, LoadClampsAndTheTwoDefaultSetsDiffer) {
    const NewFileWidths loaded = NewFileWidths::load([](const QString& key) -> std::optional<int> {
        if (key == "FieldLNAME") return 4;
        if (key == "FieldFNAME") return 81;
        if (key == "FieldCITY") return 55;
        return std::nullopt;
    });
    EXPECT_EQ(loaded.widthOf("LNAME"), 30);
    EXPECT_EQ(loaded.widthOf("FNAME"), 30);
    EXPECT_EQ(loaded.widthOf("CITY"), 55);
    EXPECT_EQ(loaded.widthOf("FAX"), 40);
    EXPECT_EQ(NewFileWidths::dialogDefaults().widthOf("FAX"), 30);
    EXPECT_EQ(NewFileWidths::dialogDefaults().widthOf("EMAIL"), 40);
    EXPECT_EQ(loaded.widthOf("MIDDLE"), std::nullopt);
    QStringList saved;
    loaded.save(
        [&](const QString& key, int value) { saved << key + "=" + QString::number(value); });
    EXPECT_EQ(saved.size(), 18);
    EXPECT_EQ(saved[7], "FieldCITY=55");
}

TEST(AddressNames, ProposalSkipsExistingFilesAndNamesMustBeIdentifiers) {
    QTemporaryDir dir;
    for (const char* name : {"ADD0001.DBF", "add0002.dbf", "Add0003.Dbf"}) {
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    }
    EXPECT_EQ(address_file::proposeNewName(dir.path()), "ADD0004");
    for (const char* ok : {"ADD0001", "_x", "a_1"})
        EXPECT_TRUE(address_file::isValidName(ok)) << ok;
    for (const char* bad : {"", "1abc", "my file", "a-b", "é"}) {
        EXPECT_FALSE(address_file::isValidName(bad)) << bad;
    }
}

TEST_F(AddressFileTest, CalculatedFieldsOfTheCurrentRecord) {
    EXPECT_EQ(fullName("John", "Q", "Jones"), "John Q Jones");
    EXPECT_EQ(fullName("John", "", "Jones"), "John Jones");
    EXPECT_EQ(fullNameWithPrefix("", "John", "", "Jones"), "John Jones");
    EXPECT_EQ(fullNameWithPrefix("Dr.", "John", "Q", "Jones"), "Dr. John Q Jones");
    EXPECT_EQ(cityStateZip("Dayton", "OH", "45402"), "Dayton OH 45402");
    EXPECT_EQ(cityStateZip("", "OH", "45402"), "OH 45402");
    EXPECT_EQ(fullName(QString(30, 'F'), "Q", QString(30, 'L')).size(), 35);

    xbase::Table t = makeFile("c.dbf", {"Jones"});
    t.go(1);
    t.setString("FNAME", "John");
    t.setString("DATE", "19970428");
    t.setString("TAG", "372WT05");
    CalculatedFields calc("372WT05", "mm/dd/yyyy");
    EXPECT_EQ(calc.value(t, "DisplayDate"), "04/28/1997");
    EXPECT_EQ(calc.value(t, "tagged"), "Yes");
    EXPECT_EQ(calc.value(t, "FullName"), "");  // extra fields are off
    calc.setExtraFieldsOn(true);
    EXPECT_EQ(calc.value(t, "FullName"), "John Jones");
    EXPECT_EQ(calc.value(t, "LNAME"), std::nullopt);
    calc.setGlobalTagId("372WT06");
    EXPECT_EQ(calc.value(t, "Tagged"), "No");
    t.setString("DATE", "1997AB28");
    EXPECT_EQ(calc.value(t, "DisplayDate"), "");
}
