#include "core/system_tables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

#include "core/data_root.h"
#include "core/messages.h"
#include "test_support.h"

using namespace vm;

namespace {

// The fields each table must have: name type width decimals, in order.
const char* const kLetterFields = "DESCRIPT C 50 0,RTF M 10 0";
const char* const kReportFields = "DESCRIPT C 60 0,LAYOUT C 60 0,BINARY C 12 0";
const char* const kEnvelopeFields = "DESCRIPT C 60 0,NUMBER N 5 0,BINARY C 12 0";
const char* const kLabelFields =
    "DESCRIPT C 60 0,PRINTER C 2 0,LBLHEIGHT N 6 3,LBLWIDTH N 6 3,NBRACROSS N 2 0,"
    "NBRDOWN N 2 0,TOPMARG N 6 3,LEFTMARG N 6 3,HORIZPITCH N 6 3,VERTPITCH N 6 3,"
    "SHEETWIDTH N 6 3,SHEETDEPTH N 6 3,PAPERSIZE C 5 0,LBLSHAPE C 2 0,TPLDESCRIP C 60 0,"
    "MANUFAC C 10 0,PRODTYPE C 25 0,MIDEXTRAX N 6 3,MIDEXTRAY N 6 3,ART C 12 0,"
    "DELETED L 1 0,BINARY C 12 0";
const char* const kCszFields = "NAME C 20 0,STATE C 4 0,LOW_ZIP C 10 0,HIGH_ZIP C 10 0";

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::string signature(const xbase::Table& table) {
    std::string out;
    for (const xbase::Field& f : table.layout().fields()) {
        if (!out.empty()) out += ',';
        out += f.name + ' ' + static_cast<char>(f.type) + ' ' + std::to_string(f.width) + ' ' +
               std::to_string(f.decimals);
    }
    return out;
}

// "TAG=expression" for each tag, the expression in capitals.
std::string tagList(const xbase::Table& table) {
    std::string out;
    for (const xbase::TagInfo& tag : table.tags()) {
        if (!out.empty()) out += ',';
        out += tag.name + '=' + xbase::upperAscii(tag.expression);
    }
    return out;
}

class SystemTablesTest : public ::testing::Test {
protected:
    SystemTablesTest() : root(temp.path()) { EXPECT_TRUE(root.ensureDirectories()); }

    QString sysdata(const QString& name) const { return QDir(root.sysdataDir()).filePath(name); }
    QStringList sysdataEntries() const {
        return QDir(root.sysdataDir()).entryList(QDir::Files, QDir::Name);
    }
    // A delivered table as the program would find it, with a few rows.
    void makeDelivered(SystemTable which, const QStringList& keys) {
        const SystemTableInfo& info = systemTable(which);
        xbase::Table table = xbase::Table::create(fsPath(sysdata(info.fileName)), info.fields);
        const std::string keyField = info.tag.toStdString();
        for (const QString& key : keys) {
            table.append();
            table.setString(keyField, key.toStdString());
        }
        table.close();
    }

    QTemporaryDir temp;
    DataRoot root;
    MessageScript messages;
};

struct CreatedCase {
    SystemTable table;
    const char* file;
    const char* fields;
    const char* tags;
};

TEST_F(SystemTablesTest, MissingTablesAreCreatedWithExactlyTheirFieldsAndTag) {
    const CreatedCase cases[] = {
        {SystemTable::Letter, "LETTER.DBF", kLetterFields, "DESCRIPT=UPPER(DESCRIPT)"},
        {SystemTable::Report, "REPORT.DBF", kReportFields, "DESCRIPT=UPPER(DESCRIPT)"},
        {SystemTable::Envelope, "ENVELOPE.DBF", kEnvelopeFields, "DESCRIPT=UPPER(DESCRIPT)"},
        {SystemTable::Label, "LABEL.DBF", kLabelFields, "DESCRIPT=UPPER(DESCRIPT)"},
    };
    for (const CreatedCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::optional<xbase::Table> table;
        ASSERT_TRUE(openSystemTable(root, c.table, table));
        ASSERT_TRUE(table && table->isOpen());
        EXPECT_EQ(signature(*table), c.fields);
        EXPECT_EQ(tagList(*table), c.tags);
        EXPECT_EQ(table->recordCount(), 0u);
        EXPECT_EQ(QFileInfo(QString::fromStdString(table->path().string())).fileName(), c.file);
        EXPECT_TRUE(QFileInfo::exists(sysdata(QString(c.file).replace(".DBF", ".CDX"))));
    }
    EXPECT_TRUE(QFileInfo::exists(sysdata("LETTER.FPT")));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SystemTablesTest, DeliveredTablesDeclareWhatTheProgramReads) {
    EXPECT_EQ(signature(xbase::Table::create(fsPath(sysdata("CSZ.DBF")),
                                             systemTable(SystemTable::Csz).fields)),
              kCszFields);
    // Label stock is read field by field; these are the names it must hold.
    QStringList names;
    for (const xbase::FieldDeclaration& f : systemTable(SystemTable::LabelTemplate).fields)
        names << QString::fromStdString(f.name);
    EXPECT_EQ(names.join(','),
              "DESCRIPT,LBLHEIGHT,LBLWIDTH,NBRACROSS,NBRDOWN,TOPMARG,LEFTMARG,HORIZPITCH,"
              "VERTPITCH,SHEETWIDTH,SHEETDEPTH,PRINTER,PAPERSIZE,LBLSHAPE,MANUFAC,PRODTYPE,"
              "MIDEXTRAX,MIDEXTRAY,ART");
}

// An independent reader sees the created label table's fields as declared.
TEST_F(SystemTablesTest, IndependentReaderSeesTheCreatedFields) {
    if (!QFileInfo::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3";
    std::optional<xbase::Table> table;
    ASSERT_TRUE(openSystemTable(root, SystemTable::Label, table));
    table->append();
    table->setString("DESCRIPT", "Shipping");
    table->setNumber(table->requireField("LBLHEIGHT"), 1.5);
    table->close();
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, dbfread\n"
                  "t = dbfread.DBF(sys.argv[1])\n"
                  "print(','.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count)"
                  " for f in t.fields))\n"
                  "r = list(t)[0]\n"
                  "print(r['DESCRIPT'], r['LBLHEIGHT'])\n",
                  sysdata("LABEL.DBF")});
    ASSERT_TRUE(python.waitForFinished(30000));
    const QString err = QString::fromUtf8(python.readAllStandardError());
    if (err.contains("No module named")) GTEST_SKIP() << "python3-dbfread is not installed";
    ASSERT_EQ(python.exitCode(), 0) << err.toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), kLabelFields);
    EXPECT_EQ(lines[1], "Shipping 1.5");
}

TEST_F(SystemTablesTest, DeletedLetterStoreComesBackEmptyBesideItsOldFiles) {
    std::optional<xbase::Table> table;
    ASSERT_TRUE(openSystemTable(root, SystemTable::Letter, table));
    table->append();
    table->setString("DESCRIPT", "Old letter");
    table->setMemo(table->requireField("RTF"), "{\\rtf1 old body}");
    table.reset();
    ASSERT_TRUE(QFile::remove(sysdata("LETTER.DBF")));  // LETTER.FPT and LETTER.CDX remain

    ASSERT_TRUE(openSystemTable(root, SystemTable::Letter, table));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(table->recordCount(), 0u);
    EXPECT_EQ(signature(*table), kLetterFields);
    EXPECT_EQ(tagList(*table), "DESCRIPT=UPPER(DESCRIPT)");
    // The new store works: a letter written now reads back through its tag.
    table->append();
    table->setString("DESCRIPT", "New letter");
    table->setMemo(table->requireField("RTF"), "{\\rtf1 new body}");
    table->commit();
    EXPECT_EQ(table->setOrder("DESCRIPT"), 1);
    EXPECT_TRUE(table->seek("NEW"));
    EXPECT_EQ(table->getMemo(table->requireField("RTF")), "{\\rtf1 new body}");
}

struct IndexDamage {
    const char* name;
    void (*apply)(const QString& cdx);
};

TEST_F(SystemTablesTest, LostOrUnreadableIndexGetsItsTagBackAndRowsStay) {
    const IndexDamage damages[] = {
        {"removed", [](const QString& cdx) { ASSERT_TRUE(QFile::remove(cdx)); }},
        {"overwritten with junk",
         [](const QString& cdx) {
             QFile f(cdx);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(700, 'x'));
         }},
    };
    for (const IndexDamage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QFile::remove(sysdata("REPORT.DBF"));
        std::optional<xbase::Table> table;
        ASSERT_TRUE(openSystemTable(root, SystemTable::Report, table));
        for (const char* description : {"beta", "Alpha", "gamma"}) {
            table->append();
            table->setString("DESCRIPT", description);
        }
        table.reset();
        damage.apply(sysdata("REPORT.CDX"));

        ASSERT_TRUE(openSystemTable(root, SystemTable::Report, table));
        EXPECT_EQ(table->indexState(), xbase::IndexState::Open);
        EXPECT_EQ(tagList(*table), "DESCRIPT=UPPER(DESCRIPT)");
        EXPECT_EQ(table->recordCount(), 3u);
        ASSERT_EQ(table->setOrder("DESCRIPT"), 1);
        table->first();
        EXPECT_EQ(table->getString("DESCRIPT"), "Alpha");
        EXPECT_TRUE(messages.shown().empty());
    }
}

struct OpenOnlyCase {
    SystemTable table;
    const char* message;
};

TEST_F(SystemTablesTest, DeliveredTablesAreNeverCreated) {
    const OpenOnlyCase cases[] = {
        {SystemTable::LabelTemplate, "Unable to Open LBLTPL.DBF"},
        {SystemTable::Csz, "Unable to Open or Create CSZ.DBF"},
    };
    for (const OpenOnlyCase& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        std::optional<xbase::Table> table;
        EXPECT_FALSE(openSystemTable(root, c.table, table));
        EXPECT_FALSE(table.has_value());
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.shown().front().caption, "Information");
        EXPECT_TRUE(sysdataEntries().isEmpty()) << sysdataEntries().join(' ').toStdString();
    }
}

TEST_F(SystemTablesTest, DeliveredTablesOpenAndGetTheirTag) {
    makeDelivered(SystemTable::Csz, {"ny", "CA", "ak"});
    makeDelivered(SystemTable::LabelTemplate, {"Avery 5160"});
    std::optional<xbase::Table> table;
    ASSERT_TRUE(openSystemTable(root, SystemTable::Csz, table));
    EXPECT_EQ(tagList(*table), "STATE=UPPER(STATE)");
    ASSERT_EQ(table->setOrder("STATE"), 1);
    EXPECT_TRUE(table->seek("NY"));
    ASSERT_TRUE(openSystemTable(root, SystemTable::LabelTemplate, table));
    EXPECT_EQ(tagList(*table), "DESCRIPT=UPPER(DESCRIPT)");
    EXPECT_EQ(table->recordCount(), 1u);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SystemTablesTest, UnreadableTableIsReportedAndKept) {
    const QByteArray junk(40, 'j');
    {
        QFile f(sysdata("ENVELOPE.DBF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    std::optional<xbase::Table> table;
    EXPECT_FALSE(openSystemTable(root, SystemTable::Envelope, table));
    EXPECT_EQ(messages.texts(), QStringList{"Unable to Open or Create ENVELOPE.DBF"});
    QFile f(sysdata("ENVELOPE.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
    EXPECT_FALSE(createSystemTable(root, SystemTable::Envelope, table));
}

TEST_F(SystemTablesTest, NamesAreFoundInAnyLetterCase) {
    std::optional<xbase::Table> table;
    ASSERT_TRUE(createSystemTable(root, SystemTable::Report, table));
    table->append();
    table->setString("DESCRIPT", "Kept");
    table.reset();
    ASSERT_TRUE(QFile::rename(sysdata("REPORT.DBF"), sysdata("report.dbf")));

    ASSERT_TRUE(openSystemTable(root, SystemTable::Report, table));
    EXPECT_EQ(table->recordCount(), 1u);
    EXPECT_EQ(tagList(*table), "DESCRIPT=UPPER(DESCRIPT)");
    table.reset();
    EXPECT_EQ(sysdataEntries(), QStringList({"report.cdx", "report.dbf"}));
}

TEST_F(SystemTablesTest, CszPresenceIsCheckedBeforeTheStateAndZipCheck) {
    EXPECT_FALSE(checkCszPresent(root));
    EXPECT_EQ(messages.texts(),
              QStringList{"The file CSZ.DBF has been removed from the SYSDATA directory. Unable "
                          "to continue."});
    messages.clear();
    makeDelivered(SystemTable::Csz, {});
    ASSERT_TRUE(QFile::rename(sysdata("CSZ.DBF"), sysdata("csz.dbf")));
    EXPECT_TRUE(checkCszPresent(root));
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
