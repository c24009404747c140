// The import of this program's release 1.x and 2.x address files: a file
// is taken for the release whose fields it has, the fixed correspondence
// fills the address fields, dates are read into eight digits (a DATE that
// is no date is left empty and counted, never losing its record), a 2.x
// file's deleted flag comes along, and deleted records stay behind.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

#include "core/address_file.h"
#include "core/messages.h"
#include "exchange/older_release.h"
#include "older_release_fixture.h"
#include "xbase/table.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::Record;

class OlderReleaseImport : public testing::Test {
protected:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // A fresh add0001.dbf is created with the new-file widths, and any message create raises is
    // absorbed by the quiet script; each test calls this once, before importing into it.
    xbase::Table destination() {
        MessageScript quiet;
        EXPECT_TRUE(address_file::create(dir_.filePath("add0001.dbf"), NewFileWidths()));
        return xbase::Table::open(path("add0001.dbf"));
    }

    // The date pattern mm/dd/yyyy is given to the source, and the run uses the field matches and
    // options that the source itself proposes.
    ImportResult import(xbase::Table& dest, const char* file,
                        std::optional<OlderRelease> expected) {
        OlderReleaseSource source(path(file), dest, expected, QStringLiteral("mm/dd/yyyy"));
        return ImportRun(dest, source, source.matches(), source.options()).run();
    }

    QTemporaryDir dir_;
};

TEST_F(OlderReleaseImport, AFileIsTakenForTheReleaseWhoseFieldsItHas) {
    test::makeOlderFile(path("one.dbf"), OlderRelease::V1, {{{"LNAME", "A"}}});
    test::makeOlderFile(path("two.dbf"), OlderRelease::V2, {{{"LNAME", "A"}}});
    test::makeOlderFile(path("twoplus.dbf"), OlderRelease::V2, {{{"LNAME", "A"}}}, {"EXTRA"});
    test::makeOlderFile(path("empty.dbf"), OlderRelease::V2, {});
    xbase::Table dest = destination();
    struct Case {
        const char* file;
        std::optional<OlderRelease> expected;
        std::optional<OlderRelease> found;  // nothing: refused with `message`
        QString message;
    };
    // Refusal messages carry the full path, so the directory is prefixed to each expected text.
    const QString dir = dir_.path() + u'/';
    // A null expected release means the release is detected from the fields; a file with an extra
    // field still counts as 2.x, while an empty, missing or self-referencing file is refused.
    const std::vector<Case> cases = {
        {"one.dbf", OlderRelease::V1, OlderRelease::V1, {}},
        {"two.dbf", OlderRelease::V2, OlderRelease::V2, {}},
        {"twoplus.dbf", OlderRelease::V2, OlderRelease::V2, {}},
        {"one.dbf", std::nullopt, OlderRelease::V1, {}},
        {"two.dbf", std::nullopt, OlderRelease::V2, {}},
        {"two.dbf", OlderRelease::V1, std::nullopt,
         dir + "two.dbf does not appear to be a Velmontra 1.x DBF"},
        {"one.dbf", OlderRelease::V2, std::nullopt,
         dir + "one.dbf does not appear to be a Velmontra 2.x DBF"},
        {"empty.dbf", OlderRelease::V2, std::nullopt,
         "There are no records in " + dir + "empty.dbf"},
        {"missing.dbf", OlderRelease::V2, std::nullopt,
         "Unable to open the file " + dir + "missing.dbf"},
        {"add0001.dbf", OlderRelease::V2, std::nullopt, "Cannot import a file to itself"},
    };
    // A hard link gives add0001.dbf a second name, so a same-file check that compared names alone
    // would miss it; this name too must be refused.
    fs::create_hard_link(path("add0001.dbf"), path("hard.dbf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            OlderReleaseSource source(path(c.file), dest, c.expected, QString());
            EXPECT_EQ(c.found, source.release());
        } catch (const ExchangeError& e) {
            EXPECT_FALSE(c.found);
            EXPECT_EQ(c.message, QString::fromUtf8(e.what()));
        }
    }
    EXPECT_THROW(OlderReleaseSource(path("hard.dbf"), dest, std::nullopt, QString()),
                 ExchangeError);
    // Building or refusing sources never writes to the destination.
    EXPECT_EQ(dest.recordCount(), 0u);
}

TEST_F(OlderReleaseImport, ARelease1FileFillsTheAddressFieldsByTheFixedCorrespondence) {
    const std::string memo12 = "twelve chars";
    test::makeOlderFile(
        path("one.dbf"), OlderRelease::V1,
        {
            {{"LNAME", "Adams"},
             {"NOTES", "VIP"},
             {"CARRIER", "C001"},
             {"DATE", "20240131"},
             {"MEMO", memo12}},
            {{"LNAME", "Baker"}, {"DATE", "02/29/2024"}, {"ISDEL", "T"}},
            {{"LNAME", "Cole"}, {"DATE", "soon"}},
            {{"LNAME", "Dead"}, {"DELETED", "T"}},
            {{"LNAME", "Evans"}, {"DATE", "13/45/2024"}, {"CITY", std::string(40, 'x')}},
            {{"LNAME", "Ford"}},
        },
        {"ISDEL"});
    // Six records in: Dead is skipped as deleted, Cole's "soon" and Evans's month 13 leave DATE
    // empty, and Evans's 40-character CITY is cut to 30, giving imported 5, skipped 1,
    // datesLeftEmpty 2, cutValues 1.
    xbase::Table dest = destination();
    const ImportResult result = import(dest, "one.dbf", OlderRelease::V1);
    EXPECT_EQ(result.message, "Import complete. Imported 5 records.");
    EXPECT_EQ(result.counts.skipped, 1);  // the deleted record
    EXPECT_EQ(result.counts.datesLeftEmpty, 2);
    EXPECT_EQ(result.counts.cutValues, 1);
    std::vector<std::pair<ImportIssue::Kind, qint64>> issues;
    for (const ImportIssue& i : result.issues) issues.emplace_back(i.kind, i.position);
    using K = ImportIssue::Kind;
    // Positions are the records' 1-based places in the source file: Cole 3, Dead 4, Evans 5, which
    // has both a date issue and a cut.
    EXPECT_EQ(issues,
              (std::vector<std::pair<K, qint64>>{
                  {K::DateLeftEmpty, 3}, {K::Skipped, 4}, {K::DateLeftEmpty, 5}, {K::Cut, 5}}));
    EXPECT_TRUE(result.issues[0].text.contains(u"\"soon\" is no date"))
        << result.issues[0].text.toStdString();
    // "20240131" stays as it is, and "02/29/2024" becomes 20240229 through the pattern; Baker's
    // ISDEL of "T" in a 1.x file does not reach the destination.
    EXPECT_EQ(test::recordsOf(dest, {"LNAME", "CODES", "DATE", "MEMO", "ISDEL", "CITY"}),
              (std::vector<Record>{
                  {{"LNAME", "Adams"}, {"CODES", "VIP"}, {"DATE", "20240131"}, {"MEMO", memo12}},
                  {{"LNAME", "Baker"}, {"DATE", "20240229"}},
                  {{"LNAME", "Cole"}},
                  {{"LNAME", "Evans"}, {"CITY", std::string(30, 'x')}},
                  {{"LNAME", "Ford"}},
              }));
}

TEST_F(OlderReleaseImport, ARelease2FileKeepsItsDeletedFlagsButNotItsTags) {
    test::makeOlderFile(
        path("two.dbf"), OlderRelease::V2,
        {
            {{"LNAME", "Adams"}, {"ISDEL", "T"}, {"TAG", "x"}, {"STREET2", "Apt 4"}},
            {{"LNAME", "Baker"}, {"ISDEL", "F"}, {"USER1", "u1"}, {"DATE", "20231201"}},
        },
        {"EXTRA"});
    xbase::Table dest = destination();
    const ImportResult result = import(dest, "two.dbf", std::nullopt);
    EXPECT_EQ(result.counts.imported, 2);
    EXPECT_TRUE(result.issues.empty());
    // The 2.x ISDEL values T and F arrive unchanged, while TAG and the extra field are not taken,
    // and no issue is raised.
    EXPECT_EQ(test::recordsOf(dest, {"LNAME", "ISDEL", "TAG", "STREET2", "USER1", "DATE"}),
              (std::vector<Record>{
                  {{"LNAME", "Adams"}, {"ISDEL", "T"}, {"STREET2", "Apt 4"}},
                  {{"LNAME", "Baker"}, {"ISDEL", "F"}, {"USER1", "u1"}, {"DATE", "20231201"}},
              }));
    // The tags were kept up while appending.
    ASSERT_EQ(dest.indexState(), xbase::IndexState::Open);
}

}  // namespace
}  // namespace vm
