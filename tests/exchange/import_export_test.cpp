// The import and export of address records: export then import gives the
// same records in every format; values too wide are cut and counted, values
// the code page cannot hold refuse their row; every row is accounted for; a
// table is never imported into itself nor exported over itself; a killed
// import leaves a file that opens with whole records.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "core/address_file.h"
#include "core/messages.h"
#include "exchange/export_run.h"
#include "exchange/import_run.h"
#include "record_rows.h"
#include "xbase/table.h"

namespace vm {
namespace {

// Builds options that set only the format, so each export case differs from the others in its
// format alone.
ExportOptions exportAs(ExportFormat format) {
    ExportOptions options;
    options.format = format;
    return options;
}

namespace fs = std::filesystem;
using test::Record;
using test::recordsOf;

// Three records for the round trips. The first fills every field but PREFIX, TITLE, STREET2,
// COUNTRY, FAX, USER1 and USER2, and it holds a comma, doubled quotes, an accented letter and a
// CRLF inside the memo. The other two fill only a few fields, so empty values travel through the
// formats too.
const std::vector<Record> kPeople = {
    {{"LNAME", "Adams"},
     {"FNAME", "Ann, Jr."},
     {"MIDDLE", "Q"},
     {"ORG", "Say \"Cheese\" Ltd"},
     {"STREET", "1 Main St"},
     {"CITY", "Montréal"},
     {"STATE", "QC"},
     {"ZIP", "H2X 1Y4"},
     {"PHONE", "555-0100"},
     {"PHONE2", "555-0101"},
     {"EMAIL", "ann@example.com"},
     {"DATE", "20240131"},
     {"CODES", "VIP"},
     {"MEMO", "first line\r\nsecond line"}},
    {{"LNAME", "Baker"}, {"FNAME", "Bob"}, {"CITY", "Boston"}, {"PHONE", "555-0199"}},
    {{"LNAME", "Carter"}, {"FNAME", "Cy"}, {"FAX", "555-0111"}, {"USER1", "gone"}},
};

// Each test gets a fresh temporary directory, and every file a test makes lives there.
// QTemporaryDir removes it when the fixture is destroyed.
class ImportExport : public testing::Test {
protected:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Creates an address file with the new-file widths and appends the records with one commit
    // each. MEMO goes through setMemo with its field looked up; every other field goes through
    // setString. The MessageScript in scope while the file is made takes any message the creation
    // raises.
    xbase::Table addressFile(const char* name, const std::vector<Record>& records = {}) {
        MessageScript quiet;
        const QString file = dir_.filePath(name);
        EXPECT_TRUE(address_file::create(file, NewFileWidths()));
        xbase::Table table = xbase::Table::open(file.toStdString());
        for (const Record& r : records) {
            table.append();
            for (const auto& [field, value] : r) {
                if (field == "MEMO") {
                    table.setMemo(table.requireField(field), value);
                } else {
                    table.setString(field, value);
                }
            }
            table.commit();
        }
        // The table is returned still open; tests that need the file closed call close() on it.
        return table;
    }

    QTemporaryDir dir_;
};

// The list ends with MEMO, which the CSV case relies on when it drops the last entry.
std::vector<std::string> allFields() {
    return {"LNAME",   "FNAME", "MIDDLE", "PREFIX", "TITLE",   "ORG",   "STREET",
            "STREET2", "CITY",  "STATE",  "ZIP",    "COUNTRY", "PHONE", "PHONE2",
            "FAX",     "EMAIL", "DATE",   "CODES",  "USER1",   "USER2", "MEMO"};
}

TEST_F(ImportExport, ExportThenImportGivesTheSameRecords) {
    // The carried list holds the fields a format keeps through a round trip; only those fields are
    // compared.
    struct Case {
        ExportFormat format;
        const char* file;
        std::vector<std::string> carried;
    };
    std::vector<std::string> text = allFields();
    text.pop_back();  // the text export leaves the memo out
    const std::vector<Case> cases = {
        {ExportFormat::Csv, "out.csv", text},
        {ExportFormat::Dbf, "out.dbf", allFields()},
        {ExportFormat::VCard,
         "out.vcf",
         {"LNAME", "FNAME", "MIDDLE", "ORG", "STREET", "CITY", "STATE", "ZIP", "PHONE", "PHONE2",
          "FAX", "EMAIL", "MEMO"}},
    };
    // The expected records are read back from the source rather than taken from kPeople, so they
    // hold the values as the table stores them.
    xbase::Table source = addressFile("add0001.dbf", kPeople);
    std::vector<Record> expected = recordsOf(source, allFields());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // All three exports read the same open source table, and each must write all three
        // records.
        const ExportResult exported = ExportRun(source, path(c.file), exportAs(c.format)).run();
        EXPECT_EQ(exported.written, 3u);
        // Each format imports into its own empty table, named by offsetting 'a' by the format's
        // enum value.
        const std::string name = std::string("dest-") + char('a' + int(c.format)) + ".dbf";
        xbase::Table dest = addressFile(name.c_str());
        const std::vector<ImportField> fields = importFields(dest);
        // This local source hides the table of the same name for the rest of the loop body; the
        // export above has already read that table.
        std::unique_ptr<ImportSource> source;
        MatchList matches;
        // Each source is matched in its own way: CSV by its header names, DBF by its field layout,
        // and vCard by assigning each column to the field named by its caption.
        if (c.format == ExportFormat::Csv) {
            source = std::make_unique<CsvImportSource>(QString::fromStdString(path(c.file)),
                                                       FirstRow::Names);
            matches = proposeCsvMatches(source->columns(), ContactPreset::None, fields);
        } else if (c.format == ExportFormat::Dbf) {
            auto dbf = std::make_unique<DbfImportSource>(path(c.file), dest, QString());
            matches = proposeDbfMatches(dbf->layout(), fields);
            // The layout is read before ownership moves into source, because dbf is empty after
            // the move.
            source = std::move(dbf);
        } else {
            source = std::make_unique<VCardImportSource>(QString::fromStdString(path(c.file)));
            matches = MatchList(source->columns());
            for (int i = 0; i < matches.columnCount(); ++i) {
                matches.assign(i, matches.columns()[std::size_t(i)].toStdString());
            }
        }
        // Three rows are read with nothing cut, refused or skipped, so every record went through
        // whole.
        const ImportResult result = ImportRun(dest, *source, matches).run();
        EXPECT_EQ(result.message, "Import complete. Imported 3 records.");
        EXPECT_EQ(result.counts.rowsRead, 3);
        EXPECT_EQ(result.counts.cutValues + result.counts.refused + result.counts.skipped, 0);
        std::vector<Record> want;
        // For each expected record, only the carried fields that record has are kept. A field the
        // format drops is therefore absent rather than empty.
        for (const Record& r : expected) {
            Record carried;
            for (const std::string& f : c.carried) {
                if (r.count(f)) carried[f] = r.at(f);
            }
            want.push_back(carried);
        }
        EXPECT_EQ(recordsOf(dest, c.carried), want);
        // The tags were kept up while appending.
        ASSERT_EQ(dest.indexState(), xbase::IndexState::Open);
        // Sorted by CITY the order is Carter, Baker, Adams: Carter has no city and sorts first,
        // then Boston sorts before Montréal. That order holds only if the tags were kept up as
        // rows were appended.
        ASSERT_GT(dest.setOrder("CITY"), 0);
        std::vector<std::string> byCity;
        for (dest.first(); !dest.eof(); dest.next()) byCity.push_back(dest.getString("LNAME"));
        EXPECT_EQ(byCity, (std::vector<std::string>{"Carter", "Baker", "Adams"}));
    }
}

// Writes the bytes and returns the full name. The QFile closes when it goes out of scope, so the
// bytes are on disk before the caller reads the file.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// The header row is not counted among the rows read.
TEST_F(ImportExport, EveryRowIsImportedCutRefusedOrSkippedWithItsLine) {
    // There are five data rows. Adams is imported with its 12-character ZIP cut to 10, the next
    // row is refused, the 3000-character row and the unclosed quote are skipped, and Baker is
    // imported. So 2 imported plus 1 refused plus 2 skipped make the 5 rows read, and the cut row
    // also counts as imported.
    const QByteArray csv =
        "LNAME,ZIP,CITY\r\n"
        "Adams,123456789012,Boston\r\n"           // line 2: ZIP cut to 10
        "\xC5\x81ukasz,00-001,Krak\xC3\xB3w\r\n"  // line 3: no \u0141 in 1252
        "Long," +
        QByteArray(3000, 'x') +
        "\r\n"                     // line 4: longer than a row may be
        "Baker,,Par\xC3\xADs\r\n"  // line 5: the empty ZIP stays empty
        "\"Open,quote\r\n";        // line 6: never closed
    const QString file = writeFile(dir_, "in.csv", csv);
    xbase::Table dest = addressFile("add0001.dbf");
    CsvImportSource source(file, FirstRow::Names);
    const MatchList matches =
        proposeCsvMatches(source.columns(), ContactPreset::None, importFields(dest));
    const ImportResult result = ImportRun(dest, source, matches).run();
    EXPECT_EQ(result.counts.rowsRead, 5);
    EXPECT_EQ(result.counts.imported, 2);
    EXPECT_EQ(result.counts.cutRows, 1);
    EXPECT_EQ(result.counts.cutValues, 1);
    EXPECT_EQ(result.counts.refused, 1);
    EXPECT_EQ(result.counts.skipped, 2);
    EXPECT_EQ(result.message, "Import complete. Imported 2 records.");
    // Issue positions are lines of the file with the header as the first line, matching the
    // comments on the CSV.
    std::vector<std::pair<ImportIssue::Kind, qint64>> issues;
    for (const ImportIssue& i : result.issues) issues.emplace_back(i.kind, i.position);
    using K = ImportIssue::Kind;
    EXPECT_EQ(issues, (std::vector<std::pair<K, qint64>>{
                          {K::Cut, 2}, {K::Refused, 3}, {K::Skipped, 4}, {K::Skipped, 6}}));
    // The refusal names the missing character by its code point.
    EXPECT_TRUE(result.issues[1].text.contains(QStringLiteral("U+0141")))
        << result.issues[1].text.toStdString();
    // Only the imported rows land. Baker has no ZIP key because the records read back leave empty
    // values out.
    EXPECT_EQ(recordsOf(dest, {"LNAME", "ZIP", "CITY"}),
              (std::vector<Record>{{{"LNAME", "Adams"}, {"ZIP", "1234567890"}, {"CITY", "Boston"}},
                                   {{"LNAME", "Baker"}, {"CITY", "París"}}}));
}

// The same file, reached by its own name, by a symbolic link and by a hard link, must make the
// source constructor throw each time. The record count staying at 3 shows nothing was appended.
TEST_F(ImportExport, ATableIsNeverImportedIntoItselfUnderAnyName) {
    xbase::Table dest = addressFile("add0001.dbf", kPeople);
    fs::create_symlink(path("add0001.dbf"), path("link.dbf"));
    fs::create_hard_link(path("add0001.dbf"), path("hard.dbf"));
    for (const char* name : {"add0001.dbf", "link.dbf", "hard.dbf"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DbfImportSource(path(name), dest, QString()), ExchangeError);
    }
    EXPECT_EQ(dest.recordCount(), 3u);
}

// Cancel is requested from the progress callback once ten rows are read. The test only bounds the
// result, allowing for rows imported before the request takes effect.
TEST_F(ImportExport, ACancelEndsTheImportAfterTheRowAtHand) {
    QByteArray csv;
    for (int i = 0; i < 500; ++i) csv += "Name" + QByteArray::number(i) + ",Town\n";
    const QString file = writeFile(dir_, "in.csv", csv);
    xbase::Table dest = addressFile("add0001.dbf");
    // With FirstRow::Data all 500 lines are records and no line supplies column names.
    CsvImportSource source(file, FirstRow::Data);
    MatchList matches(source.columns());
    // Pairs can name a column by caption ("Field 1") or by number ("2"), and a field by its label
    // ("Last Name") or by its name in another case ("city").
    applyMatchPairs(matches, u"Field 1=Last Name,2=city", importFields(dest));
    ImportRun run(dest, source, matches);
    const ImportResult result = run.run([&](const ImportProgress& p) {
        if (p.rowsRead >= 10) run.requestCancel();
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_GE(result.counts.imported, 10);
    EXPECT_LT(result.counts.imported, 500);
    // The table started empty, so its record count must equal the imported count exactly: no
    // partly appended row is left.
    EXPECT_EQ(dest.recordCount(), std::uint32_t(result.counts.imported));
    EXPECT_EQ(
        result.message,
        QStringLiteral("Import cancelled after importing %1 records.").arg(result.counts.imported));
}

TEST_F(ImportExport, MatchPairsNameKnownColumnsAndFields) {
    xbase::Table dest = addressFile("add0001.dbf");
    const std::vector<ImportField> fields = importFields(dest);
    // Each pair must throw: a column the list lacks, ISDEL, an unknown field, and a pair without
    // '='.
    for (const char* bad : {"Field 3=LNAME", "Field 1=ISDEL", "Field 1=NOPE", "LNAME"}) {
        SCOPED_TRACE(bad);
        MatchList matches({QStringLiteral("Field 1"), QStringLiteral("Field 2")});
        EXPECT_THROW(applyMatchPairs(matches, QString::fromLatin1(bad), fields), ExchangeError);
    }
    // A field moved to another column leaves the first one unmatched.
    MatchList matches({QStringLiteral("A"), QStringLiteral("B")});
    applyMatchPairs(matches, u"A=State,B=State", fields);
    EXPECT_EQ(matches.fieldOf(0), "");
    EXPECT_EQ(matches.fieldOf(1), "STATE");
}

TEST_F(ImportExport, ExportRefusesTargetsThatWouldHarmTheSource) {
    xbase::Table source = addressFile("add0001.dbf", kPeople);
    struct Case {
        const char* target;
        ExportFormat format;
        const char* message;
    };
    // The first case checks the extension a DBF export needs. The others name the source table in
    // another case, or its index file, and each counts as the source itself.
    const std::vector<Case> cases = {
        {"out.txt", ExportFormat::Dbf, "Must have a .DBF extension"},
        {"add0001.dbf", ExportFormat::Csv, "Cannot copy a file to itself!"},
        {"ADD0001.DBF", ExportFormat::Dbf, "Cannot copy a file to itself!"},
        {"add0001.cdx", ExportFormat::Csv, "Cannot copy a file to itself!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Only construction is tried, so the refusal must come before run(). Reaching ADD_FAILURE
        // means the target was accepted.
        try {
            ExportRun(source, path(c.target), exportAs(c.format));
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Closing and reopening shows the refused exports left the source's index able to open.
    source.close();
    EXPECT_EQ(xbase::Table::open(path("add0001.dbf")).indexState(), xbase::IndexState::Open);
}

TEST_F(ImportExport, ADbfExportReplacesTheOldExportWithItsMemoAndIndexInAnyCase) {
    xbase::Table source = addressFile("add0001.dbf", kPeople);
    // Leftovers of an earlier export, in mixed cases; the export must replace them all whatever
    // their case.
    for (const char* old : {"out.dbf", "OUT.CDX", "Out.Fpt", "out.DBT"}) {
        writeFile(dir_, old, "old bytes");
    }
    // The query leaves Baker out, so two records are written.
    source.setQuery("LNAME <> \"Baker\"");
    EXPECT_EQ(ExportRun(source, path("out.dbf"), exportAs(ExportFormat::Dbf)).run().written, 2u);
    // Only the new table and its memo file may remain. The old CDX and DBT are gone, names come
    // out in lower case, and no .export- temporary is left.
    QStringList left = QDir(dir_.path()).entryList({QStringLiteral("out.*")}, QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("out.dbf"), QStringLiteral("out.fpt")}));
    EXPECT_TRUE(QDir(dir_.path())
                    .entryList({QStringLiteral(".export-*")}, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
    xbase::Table copy = xbase::Table::open(path("out.dbf"), xbase::OpenMode::ReadOnly);
    EXPECT_EQ(copy.indexState(), xbase::IndexState::None);
    // ISDEL and TAG are read as well, to check they come out empty in the copy. Carter's record
    // shows only LNAME because it has no memo.
    const std::vector<Record> records = recordsOf(copy, {"LNAME", "MEMO", "ISDEL", "TAG"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("MEMO"), "first line\r\nsecond line");
    EXPECT_EQ(records[1], (Record{{"LNAME", "Carter"}}));
}

// A real process killed in the middle of a long import: the file opens, each
// record in it is whole, and the index is right or known to be stale.
TEST_F(ImportExport, AKilledImportLeavesAFileThatOpensWithWholeRecords) {
    // There are 40000 rows whose three values share the row number, so any record read back can be
    // checked against itself: N17 must hold C17 and "memo 17".
    QByteArray csv;
    for (int i = 0; i < 40000; ++i) {
        csv += "N" + QByteArray::number(i) + ",C" + QByteArray::number(i) + ",memo " +
               QByteArray::number(i) + "\n";
    }
    const QString file = writeFile(dir_, "in.csv", csv);
    // The file is made and closed before the fork, so the child opens it alone and the parent
    // reopens it only after the child is gone.
    addressFile("add0001.dbf").close();
    // The child runs the import and kills itself with SIGKILL once progress reaches 60 percent, so
    // no destructor or cleanup runs. _exit(3) is reached only if that never happens, which fails
    // the parent's check.
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            xbase::Table dest = xbase::Table::open(path("add0001.dbf"));
            CsvImportSource source(file, FirstRow::Data);
            MatchList matches(source.columns());
            applyMatchPairs(matches, u"1=LNAME,2=CITY,3=MEMO", importFields(dest));
            ImportRun(dest, source, matches).run([](const ImportProgress& p) {
                if (p.percent >= 60) ::kill(::getpid(), SIGKILL);
            });
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The file must open after the kill.
    xbase::Table dest = xbase::Table::open(path("add0001.dbf"));
    EXPECT_GT(dest.recordCount(), 0u) << "the test wants records to have reached the file";
    for (dest.first(); !dest.eof(); dest.next()) {
        // substr(1) drops the leading N, leaving the row number that the other fields must repeat.
        const std::string n = dest.getString("LNAME").substr(1);
        ASSERT_EQ(dest.getString("CITY"), "C" + n);
        ASSERT_EQ(dest.getString("MEMO"), "memo " + n);
    }
    // An index that opens must walk every record under LNAME; otherwise it must be marked stale.
    if (dest.indexState() == xbase::IndexState::Open) {
        ASSERT_GT(dest.setOrder("LNAME"), 0);
        std::uint32_t walked = 0;
        for (dest.first(); !dest.eof(); dest.next()) ++walked;
        EXPECT_EQ(walked, dest.recordCount());
    } else {
        EXPECT_EQ(dest.indexState(), xbase::IndexState::Stale);
    }
}

TEST_F(ImportExport, AFullDiskEndsTheImportAsAFailureWithWholeRecords) {
    // These are 20000 rows of the same shape as in the killed import.
    QByteArray csv;
    for (int i = 0; i < 20000; ++i) {
        csv += "N" + QByteArray::number(i) + ",C" + QByteArray::number(i) + ",memo " +
               QByteArray::number(i) + "\n";
    }
    const QString file = writeFile(dir_, "in.csv", csv);
    addressFile("add0001.dbf").close();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Files may grow by 256 KiB at the most: the disk is full long
        // before the last row.
        ::signal(SIGXFSZ, SIG_IGN);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process, so the import must see and report the failure. The cap is the empty file's size
        // plus 256 << 10 = 262144 bytes. RLIMIT_FSIZE bounds every file the child writes, the memo
        // file included.
        const rlim_t cap = rlim_t(fs::file_size(path("add0001.dbf"))) + (256 << 10);
        const rlimit limit{cap, cap};
        // Exit code 4 marks a limit that could not be set.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
        try {
            xbase::Table dest = xbase::Table::open(path("add0001.dbf"));
            CsvImportSource source(file, FirstRow::Data);
            MatchList matches(source.columns());
            applyMatchPairs(matches, u"1=LNAME,2=CITY,3=MEMO", importFields(dest));
            const ImportResult result = ImportRun(dest, source, matches).run();
            // Success means a write failure reported with text, stopped short of all 20000 rows.
            // Exit 1 means it was not reported that way, and exit 2 means the import threw.
            const bool told = result.failure == ImportResult::Failure::Write &&
                              !result.failureText.isEmpty() && result.counts.imported < 20000;
            ::_exit(told ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "1: not told as a failed write, 2: threw";
    // Every record that reached the file must be whole, and the index must not be left damaged.
    xbase::Table dest = xbase::Table::open(path("add0001.dbf"));
    for (dest.first(); !dest.eof(); dest.next()) {
        const std::string n = dest.getString("LNAME").substr(1);
        ASSERT_EQ(dest.getString("CITY"), "C" + n);
        ASSERT_EQ(dest.getString("MEMO"), "memo " + n);
    }
    EXPECT_NE(dest.indexState(), xbase::IndexState::Damaged);
}

}  // namespace
}  // namespace vm
