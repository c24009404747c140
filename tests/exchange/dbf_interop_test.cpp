// Tables with memos written by other xBase libraries (python3-dbf's FoxPro
// table with its .fpt, Perl XBase's dBASE III table with its .dbt), made at
// test time, imported into an address file: every value and memo arrives.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <map>

#include "core/address_file.h"
#include "core/messages.h"
#include "core/shortdate.h"
#include "exchange/import_run.h"
#include "outside_tools.h"
#include "xbase/table.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using Record = std::map<std::string, std::string>;

// One column of the foreign table: its xBase type letter, width and decimals, as handed to the
// writing tools.
struct SourceField {
    const char* name;
    const char* type;
    int width, decimals;
};

// Fields an address file also has, of the types a foreign table gives them.
const std::vector<SourceField> kFields = {
    {"LNAME", "C", 30, 0}, {"FNAME", "C", 20, 0}, {"CITY", "C", 30, 0}, {"DATE", "D", 8, 0},
    {"USER1", "N", 10, 2}, {"USER2", "L", 1, 0},  {"MEMO", "M", 10, 0},
};

// Forty lines make a memo longer than one memo block, so reading it back must follow it across
// blocks.
const std::string kLongMemo = [] {
    std::string text;
    for (int line = 1; line <= 40; ++line) {
        text += "line " + std::to_string(line) + " of a memo longer than a block\r\n";
    }
    return text;
}();

// Source values as the writers take them; `latin` adds letters beyond ASCII
// for a writer that records its code page.
std::vector<std::vector<std::string>> sourceRecords(bool latin) {
    // The third record leaves every field but LNAME empty, so empty names, dates, numbers,
    // logicals and memos are imported too.
    return {
        {"Adams", "Ann", latin ? "Montr\u00e9al" : "Montreal", "19970315", "1234.50", "T",
         latin ? "Caf\u00e9 cr\u00e8me\r\nsecond line" : "Cafe\r\nsecond line"},
        {"Baker", "Bob", "Boston", "20241231", "7.00", "F", kLongMemo},
        {"Carter", "", "", "", "", "", ""},
    };
}

// The same records as the address file holds them after the import.
std::vector<Record> expectedRecords(bool latin) {
    std::vector<Record> records;
    for (const auto& values : sourceRecords(latin)) {
        Record r;
        for (std::size_t i = 0; i < kFields.size(); ++i) r[kFields[i].name] = values[i];
        // Numbers come back in shortest form and logicals as words: 1234.50 becomes 1234.5, 7.00
        // becomes 7, T becomes true and F becomes false, while empty values stay empty.
        if (!r["USER1"].empty()) r["USER1"] = r["USER1"] == "7.00" ? "7" : "1234.5";
        if (!r["USER2"].empty()) r["USER2"] = r["USER2"] == "T" ? "true" : "false";
        records.push_back(r);
    }
    return records;
}

// Builds the JSON the writer scripts read: a fields array plus a records array, each record a bare
// value array or, when wrapped, an object under "values"; python3-dbf gets the wrapped form and
// Perl XBase the bare one.
QByteArray description(bool latin, bool wrapped) {
    QJsonArray fields, records;
    for (const SourceField& f : kFields) {
        fields.append(QJsonObject{
            {"name", f.name}, {"type", f.type}, {"width", f.width}, {"decimals", f.decimals}});
    }
    for (const auto& values : sourceRecords(latin)) {
        QJsonArray row;
        for (const std::string& v : values) row.append(QString::fromStdString(v));
        records.append(wrapped ? QJsonValue(QJsonObject{{"values", row}}) : QJsonValue(row));
    }
    return QJsonDocument(QJsonObject{{"fields", fields}, {"records", records}}).toJson();
}

void writeFile(const fs::path& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

// probe is a command whose success shows that the library is installed, package names what to
// install, and latin says whether the writer is given non-ASCII values.
struct Writer {
    const char* name;
    std::vector<std::string> probe;
    const char* package;
    bool latin;
    // Writes the table at the path; a failure is the tool's error output.
    std::function<test::ToolResult(const fs::path& table, const fs::path& scratch)> write;
};

const std::vector<Writer>& writers() {
    static const fs::path source(VELMONTRA_SOURCE_DIR);
    static const std::vector<Writer> list = {
        {"python3-dbf",
         {VELMONTRA_PYTHON, "-c", "import dbf"},
         "python3-dbf",
         true,
         [](const fs::path& table, const fs::path& scratch) {
             // The python3-dbf script takes a list of table descriptions, so the shared
             // description gets its target path, table type "fp" and code page cp1252 added and is
             // wrapped in a tables array.
             QJsonObject desc = QJsonDocument::fromJson(description(true, true)).object();
             desc["path"] = QString::fromStdString(table.string());
             desc["type"] = "fp";
             desc["codepage"] = "cp1252";
             writeFile(scratch / "tables.json",
                       QJsonDocument(QJsonObject{{"tables", QJsonArray{desc}}}).toJson());
             return test::runTool({VELMONTRA_PYTHON, "-B",
                                   (source / "tests/xbase/interop/write_with_dbf.py").string(),
                                   (scratch / "tables.json").string()},
                                  scratch);
         }},
        {"Perl XBase",
         {VELMONTRA_PERL, "-MXBase", "-e", "1"},
         "libdbd-xbase-perl",
         false,
         [](const fs::path& table, const fs::path& scratch) {
             // The Perl writer gets the table path on its command line and no code page, so its
             // values stay ASCII.
             writeFile(scratch / "table.json", description(false, false));
             return test::runTool(
                 {VELMONTRA_PERL, (source / "tests/exchange/interop/write_with_xbase.pl").string(),
                  table.string(), (scratch / "table.json").string()},
                 scratch);
         }},
    };
    return list;
}

std::vector<Record> recordsOf(xbase::Table& table) {
    std::vector<Record> records;
    for (table.first(); !table.eof(); table.next()) {
        Record r;
        // getString turns numbers, logicals and memos into the strings that expectedRecords
        // predicts.
        for (const SourceField& f : kFields) r[f.name] = table.getString(f.name);
        records.push_back(r);
    }
    return records;
}

TEST(DbfInterop, TablesOtherLibrariesWroteArriveWhole) {
    QTemporaryDir scratch;
    const fs::path dir(scratch.path().toStdString());
    int imported = 0;
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        // A writer whose library is missing is skipped with a note rather than failing; the test
        // as a whole skips only if no writer ran.
        const std::string missing = test::missingTool(writer.probe, writer.package, dir);
        if (!missing.empty()) {
            std::cerr << "[  SKIPPED ] " << writer.name << ": " << missing << "\n";
            continue;
        }
        // File names carry the count of imports so far, so each writer gets its own source and
        // destination tables in the shared scratch directory.
        const fs::path source = dir / (std::string("from") + std::to_string(imported) + ".dbf");
        const test::ToolResult written = writer.write(source, dir);
        ASSERT_EQ(written.status, 0) << written.err;

        MessageScript quiet;
        const fs::path dest = dir / ("add" + std::to_string(imported) + ".dbf");
        ASSERT_TRUE(address_file::create(QString::fromStdString(dest.string()), NewFileWidths()));
        xbase::Table table = xbase::Table::open(dest);
        // The import proposes matches from the source layout to the fresh address file's
        // importable fields and runs them, with the default short date pattern passed to the
        // source.
        DbfImportSource dbf(source, table, defaultShortDatePattern.toString());
        const MatchList matches = proposeDbfMatches(dbf.layout(), importFields(table));
        const ImportResult result = ImportRun(table, dbf, matches).run();
        EXPECT_EQ(result.failure, ImportResult::Failure::None) << result.failureText.toStdString();
        EXPECT_EQ(result.counts.imported, 3) << result.message.toStdString();
        // front() is taken only when issues is not empty, so a passing check never reads from an
        // empty list.
        EXPECT_TRUE(result.issues.empty())
            << (result.issues.empty() ? "" : result.issues.front().text.toStdString());
        EXPECT_EQ(recordsOf(table), expectedRecords(writer.latin));
        ++imported;
    }
    if (imported == 0) GTEST_SKIP() << "neither python3-dbf nor Perl XBase is installed";
}

}  // namespace
}  // namespace vm
