// The import windows driven as the user would: a file is chosen, its sample
// shown in numbered columns, columns matched (proposed from a header row or
// by DBF field name, then changed), the import run with its end message;
// Cancel stops a run, a file is never imported into itself, and nothing
// opens without an address file.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/data_root.h"
#include "exchange/exchange_entry.h"
#include "exchange/import_source.h"
#include "exchange/windows/ascii_import.h"
#include "exchange/windows/dbf_import.h"
#include "import_windows_fixture.h"

namespace vm::test {
namespace {

// Passed to every import window built in these tests.
const QString kPattern = QStringLiteral("mm/dd/yyyy");

class AsciiImportWindow : public ImportWindowsTest {
protected:
    // Built on first use, so a test can reset window_ and get a fresh window on the same table.
    TAsciiImport& window() {
        if (!window_) window_.emplace(table(), kPattern, QString());
        return *window_;
    }
    bool enabled(const char* button) { return child<QPushButton>(window(), button)->isEnabled(); }
    // The answer is queued before the click because the runner consumes it when the open-file
    // dialog appears.
    void select(const QString& path) {
        answerFile(path);
        clickButton(window(), "SelectButton");
    }
    // Matches in TAsciiMatch, by field label and column caption, and Ok.
    void match(const std::vector<std::pair<QString, QString>>& pairs) {
        // Queues a step that makes every pick and accepts, then opens the matching dialog.
        steps.push_back([this, pairs](QDialog& dialog) {
            for (const auto& [label, column] : pairs) pick(dialog, label, column);
            return true;
        });
        clickButton(window(), "MatchButton");
    }

    std::optional<TAsciiImport> window_;
};

TEST_F(AsciiImportWindow, TheSampleIsShownInNumberedColumnsAndMatchesAreChangedInTheGrid) {
    MessageScript messages;
    // Before a file is chosen the name reads "(none)" and neither button can be pressed.
    EXPECT_EQ(QStringLiteral("(none)"), child<QLabel>(window(), "AsciiFileName")->text());
    EXPECT_FALSE(enabled("MatchButton"));
    EXPECT_FALSE(enabled("ImportButton"));
    // The first line has three columns, the quoted one holding a comma; the second line has a
    // fourth value.
    const QString path = file("people.csv",
                              "Adams,\"Boston, MA\",02134\n"
                              "Baker,Chicago,60601,extra\n");
    select(path);
    EXPECT_EQ(path, child<QLabel>(window(), "AsciiFileName")->text());
    EXPECT_TRUE(enabled("MatchButton"));
    EXPECT_FALSE(enabled("ImportButton")) << "nothing is matched yet";
    EXPECT_FALSE(child<QCheckBox>(window(), "FirstLineNames")->isChecked());

    steps.push_back([this](QDialog& dialog) {
        EXPECT_EQ(QStringLiteral("TAsciiMatch"), dialog.objectName());
        auto* sample = child<QTableWidget>(dialog, "SG");
        // The first line's three columns; the fourth of the second line is not offered.
        EXPECT_EQ(3, sample->columnCount());
        EXPECT_EQ(QStringLiteral("Field 2"), sample->horizontalHeaderItem(1)->text());
        EXPECT_EQ(QStringLiteral("Boston, MA"), sample->item(0, 1)->text());
        EXPECT_EQ(QStringLiteral("60601"), sample->item(1, 2)->text());
        pick(dialog, QStringLiteral("Last Name"), QStringLiteral("Field 1"));
        pick(dialog, QStringLiteral("State"), QStringLiteral("Field 2"));
        // The same column taken for another field leaves the first one.
        pick(dialog, QStringLiteral("City"), QStringLiteral("Field 2"));
        // City is picked again only to read the menu while City's row holds Field 2, which is why
        // "*Field 2" is checked.
        pick(dialog, QStringLiteral("City"), QStringLiteral("Field 2"));
        EXPECT_EQ((QStringList{QStringLiteral("(none)"), QStringLiteral("Field 1"),
                               QStringLiteral("*Field 2"), QStringLiteral("Field 3")}),
                  menuItems)
            << "the menu checks the row's column";
        // Zip is matched, cleared through "(none)" and matched again. State is absent from the
        // expected map because City took its column.
        pick(dialog, QStringLiteral("Zip/Postal Code"), QStringLiteral("Field 3"));
        pick(dialog, QStringLiteral("Zip/Postal Code"), QStringLiteral("(none)"));
        pick(dialog, QStringLiteral("Zip/Postal Code"), QStringLiteral("Field 3"));
        const std::map<QString, QString> expected{{QStringLiteral("Last Name"), "Field 1"},
                                                  {QStringLiteral("City"), "Field 2"},
                                                  {QStringLiteral("Zip/Postal Code"), "Field 3"}};
        EXPECT_EQ(expected, shownMatches(dialog));
        return true;
    });
    clickButton(window(), "MatchButton");
    ASSERT_TRUE(enabled("ImportButton"));

    clickButton(window(), "ImportButton");
    EXPECT_EQ(QStringList{QStringLiteral("Import complete. Imported 2 records.")},
              messages.texts());
    EXPECT_EQ(QDialog::Accepted, window().result()) << "the dialog closes after the import";
    const std::vector<std::vector<std::string>> expected{{"Adams", "Boston, MA", "02134"},
                                                         {"Baker", "Chicago", "60601"}};
    // The ZIP keeps its leading zero as text.
    EXPECT_EQ(expected, lastRecords(2, {"LNAME", "CITY", "ZIP"}));
    // Appending kept the index open, and the LNAME tag puts Adams first.
    EXPECT_EQ(xbase::IndexState::Open, table().indexState());
    EXPECT_GT(table().setOrder("LNAME"), 0) << "the tags were kept up";
    table().first();
    EXPECT_EQ("Adams", table().getString("LNAME"));
}

// A first line of column names checks FirstLineNames, and the contact preset proposes matches from
// those names.
TEST_F(AsciiImportWindow, AHeaderRowIsTakenAsNamesAndItsPresetProposesTheMatches) {
    select(file("outlook.csv",
                "First Name,Last Name,Company,Business City,E-mail Address\n"
                "Ann,Adams,Acme,Boston,ann@example.com\n"));
    auto* names = child<QCheckBox>(window(), "FirstLineNames");
    EXPECT_TRUE(names->isChecked());
    steps.push_back([this](QDialog& dialog) {
        const std::map<QString, QString> proposed{{QStringLiteral("First Name"), "First Name"},
                                                  {QStringLiteral("Last Name"), "Last Name"},
                                                  {QStringLiteral("Organization"), "Company"},
                                                  {QStringLiteral("City"), "Business City"},
                                                  {QStringLiteral("Email"), "E-mail Address"}};
        EXPECT_EQ(proposed, shownMatches(dialog));
        auto* sample = child<QTableWidget>(dialog, "SG");
        // Only the data line is a sample row, and each caption joins the column number to its
        // header name.
        EXPECT_EQ(1, sample->rowCount()) << "the names are no record";
        EXPECT_EQ(QStringLiteral("Field 2\nLast Name"), sample->horizontalHeaderItem(1)->text());
        return true;
    });
    clickButton(window(), "MatchButton");
    EXPECT_TRUE(enabled("ImportButton"));

    // Taken as data instead, the columns are numbered and nothing is proposed.
    names->click();
    EXPECT_EQ(QStringLiteral("Field 1"), window().choice().columns().front());
    EXPECT_EQ(0, window().choice().matches().matched());
    // With the proposals gone no field is matched, so Import is disabled again.
    EXPECT_FALSE(enabled("ImportButton"));
}

TEST_F(AsciiImportWindow, TheEncodingIsFoundShownAndCanBeChanged) {
    // "Montréal" in Windows-1252: é is the single byte E9.
    select(file("cities.csv",
                "Adams,Montr\xe9"
                "al\nBaker,Qu\xe9"
                "bec\n"));
    auto* encoding = child<QComboBox>(window(), "EncodingBox");
    EXPECT_EQ(QStringLiteral("Windows-1252"), encoding->currentText());
    EXPECT_TRUE(child<QLabel>(window(), "DetectedEncoding")->text().contains("Windows-1252"));
    match({{QStringLiteral("Last Name"), QStringLiteral("Field 1")},
           {QStringLiteral("City"), QStringLiteral("Field 2")}});

    // Read as UTF-8 by the user's choice the matches stay; back to 1252 to import.
    encoding->setCurrentIndex(encoding->findText(QStringLiteral("UTF-8")));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it as the user would.
    emit encoding->activated(encoding->currentIndex());
    EXPECT_EQ(TextEncoding::Utf8, window().choice().encoding());
    EXPECT_EQ(2, window().choice().matches().matched());
    encoding->setCurrentIndex(encoding->findText(QStringLiteral("Windows-1252")));
    emit encoding->activated(encoding->currentIndex());

    // Back on Windows-1252, the E9 bytes import as é.
    MessageScript messages;
    clickButton(window(), "ImportButton");
    const std::vector<std::vector<std::string>> expected{{"Montréal"}, {"Québec"}};
    EXPECT_EQ(expected, lastRecords(2, {"CITY"}));
}

// What the end message says of values cut, rows refused and lines too long.
TEST_F(AsciiImportWindow, TheEndMessageCountsWhatWasCutRefusedOrSkipped) {
    const QByteArray longLine(3000, 'x');
    // Every case matches Field 1 to Last Name and Field 2 to Zip. In "cut", "H2X 1Y4 ABCD" has 12
    // characters and is cut to 10. In "refused", the first row is refused and one row is imported.
    // In "too long", the 3000-character third line is skipped and three rows are imported.
    struct Case {
        const char* name;
        QByteArray text;
        std::uint32_t imported;
        QStringList said;  // parts of the message
    } cases[] = {
        {"cut",
         "Adams,H2X 1Y4 ABCD\nBaker,02134\n",
         2,
         {"Import complete. Imported 2 records.",
          "Values cut to the width of their field: 1 (in 1 records).",
          "line 1: Zip/Postal Code cut to 10 characters"}},
        {"refused",
         "\xc5\x81ukasz,1\nBaker,2\n",
         1,
         {"Import complete. Imported 1 records.",
          "Lines not imported, for a value the address file cannot hold: 1.", "line 1 not imported",
          "(U+0141)"}},
        {"too long",
         "Adams,1\nCarter,3\n" + longLine + "\nBaker,2\n",
         3,
         {"Import complete. Imported 3 records.", "Lines skipped: 1.",
          "line 3 skipped: the row is longer than 2048 characters"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case. The table keeps earlier cases' records, hence the count taken
        // before.
        window_.reset();
        const std::uint32_t before = table().recordCount();
        select(file(QStringLiteral("%1.csv").arg(c.name), c.text));
        match({{QStringLiteral("Last Name"), QStringLiteral("Field 1")},
               {QStringLiteral("Zip/Postal Code"), QStringLiteral("Field 2")}});
        MessageScript messages;
        clickButton(window(), "ImportButton");
        EXPECT_EQ(before + c.imported, table().recordCount());
        ASSERT_EQ(1u, messages.texts().size());
        for (const QString& part : c.said)
            EXPECT_TRUE(messages.texts()[0].contains(part)) << messages.texts()[0].toStdString();
    }
}

// 3000 rows each carry a 12-character ZIP, giving 3000 cut values. The message lists 10 of them
// and sums up the other 2990, staying under 20 lines.
TEST_F(AsciiImportWindow, ThousandsOfIssuesGiveAMessageThatStillFitsOnTheScreen) {
    QByteArray text = "Adams,1\nBaker,2\n";
    for (int i = 0; i < 3000; ++i) text += "Carter,123456789012\n";
    select(file("many.csv", text));
    match({{QStringLiteral("Last Name"), QStringLiteral("Field 1")},
           {QStringLiteral("Zip/Postal Code"), QStringLiteral("Field 2")}});
    MessageScript messages;
    clickButton(window(), "ImportButton");
    ASSERT_EQ(1u, messages.texts().size());
    const QString said = messages.texts()[0];
    EXPECT_TRUE(said.contains("Values cut to the width of their field: 3000 (in 3000 records)."));
    EXPECT_TRUE(said.contains("... and 2990 more.")) << said.toStdString();
    EXPECT_LT(said.count(u'\n'), 20);
}

TEST_F(AsciiImportWindow, CancelStopsTheRunAfterTheRecordAtHand) {
    QByteArray text;
    for (int i = 0; i < 2000; ++i) text += "Name" + QByteArray::number(i) + ",x\n";
    select(file("long.csv", text));
    match({{QStringLiteral("Last Name"), QStringLiteral("Field 1")}});
    const std::uint32_t before = table().recordCount();
    int reports = 0;
    // On the first report the watcher checks the gauge has replaced the Import button, then
    // presses Cancel; later reports do nothing.
    window().setProgressWatcher([&](int) {
        if (++reports == 1) {
            EXPECT_TRUE(child<QWidget>(window(), "Gauge1")->isVisibleTo(&window()));
            EXPECT_FALSE(child<QPushButton>(window(), "ImportButton")->isVisibleTo(&window()));
            clickButton(window(), "Cancelbutton");
        }
    });
    MessageScript messages;
    clickButton(window(), "ImportButton");
    // Some but not all of the 2000 records were imported, and the message gives that number.
    const std::uint32_t imported = table().recordCount() - before;
    EXPECT_GT(imported, 0u);
    EXPECT_LT(imported, 2000u);
    EXPECT_EQ(
        QStringList{QStringLiteral("Import cancelled after importing %1 records.").arg(imported)},
        messages.texts());
    EXPECT_EQ(QDialog::Accepted, window().result());
}

TEST_F(AsciiImportWindow, FilesThatCannotBeImportedAreRefusedAndTheFormerChoiceStays) {
    const QString good = file("good.csv", "Adams,1\nBaker,2\n");
    // The address file itself, also under another name.
    const QString link = dir_.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(addressPath(), link));
    // A single-line file gets the plain refusal. A link to the address file, and its FPT, are
    // refused as the open address file itself. After each refusal no file is shown and Match stays
    // disabled.
    const struct {
        QString path;
        QString said;
    } cases[] = {
        {file("one.csv", "Adams,1\n"), QStringLiteral("Unable to import from this file")},
        {link, QStringLiteral("Unable to import from this file: it is the open address file "
                              "itself.")},
        {dir_.filePath(QStringLiteral("ADDRESS.FPT")),
         QStringLiteral("Unable to import from this file: it is the open address file itself.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        window_.reset();
        MessageScript messages;
        select(c.path);
        EXPECT_EQ(QStringList{c.said}, messages.texts());
        EXPECT_EQ(QStringLiteral("(none)"), child<QLabel>(window(), "AsciiFileName")->text());
        EXPECT_FALSE(enabled("MatchButton"));
    }
    // After the refusals a good file is chosen and a second choice is cancelled; the good file
    // stays chosen.
    select(good);
    answerCancel();
    clickButton(window(), "SelectButton");
    EXPECT_EQ(good, child<QLabel>(window(), "AsciiFileName")->text());
    EXPECT_TRUE(enabled("MatchButton"));
}

// A vCard file needs no matching: Match stays disabled and Import is ready at once. Baker's card
// has no address, so City and Zip stay empty.
TEST_F(AsciiImportWindow, AVCardFileIsImportedWithoutMatching) {
    select(file("cards.vcf",
                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Adams;Ann;;;\r\nFN:Ann Adams\r\n"
                "ADR;TYPE=work:;;1 Main St;Boston;MA;02134;USA\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Baker;Bob;;;\r\nEND:VCARD\r\n"));
    EXPECT_FALSE(enabled("MatchButton"));
    ASSERT_TRUE(enabled("ImportButton"));
    MessageScript messages;
    clickButton(window(), "ImportButton");
    EXPECT_EQ(QStringList{QStringLiteral("Import complete. Imported 2 records.")},
              messages.texts());
    const std::vector<std::vector<std::string>> expected{{"Adams", "Ann", "Boston", "02134"},
                                                         {"Baker", "Bob", "", ""}};
    EXPECT_EQ(expected, lastRecords(2, {"LNAME", "FNAME", "CITY", "ZIP"}));
}

class DbfImportWindow : public ImportWindowsTest {
protected:
    // A source table: LNAME and LASTNAME, a numeric PHONE, lower-case city,
    // and a record marked deleted.
    QString sourceTable() {
        // Index 4 is PHONENO, the numeric field, so it is set through setNumber, and empty strings
        // are left unset. Record 2, "Gone", is marked deleted before the table is closed.
        const QString path = dir_.filePath(QStringLiteral("source.dbf"));
        xbase::Table source =
            xbase::Table::create(path.toStdString(), {{"LNAME", xbase::FieldType::Character, 20},
                                                      {"LASTNAME", xbase::FieldType::Character, 20},
                                                      {"city", xbase::FieldType::Character, 20},
                                                      {"ZIP", xbase::FieldType::Character, 12},
                                                      {"PHONENO", xbase::FieldType::Numeric, 10},
                                                      {"FAX", xbase::FieldType::Character, 15}});
        const std::vector<std::vector<std::string>> rows{
            {"Adams", "Adams-Long", "Boston", "021341234567", "5550100", ""},
            {"Gone", "", "Nowhere", "", "", ""},
            {"Baker", "", "", "60601", "5550199", "555-0111"}};
        for (const auto& row : rows) {
            source.append();
            for (std::size_t f = 0; f < row.size(); ++f) {
                if (row[f].empty()) continue;
                if (f == 4) {
                    source.setNumber(f, std::stod(row[f]));
                } else {
                    source.setString(f, row[f]);
                }
            }
            source.commit();
        }
        source.go(2);
        source.deleteRecord();
        source.close();
        return path;
    }
};

TEST_F(DbfImportWindow, FieldsAreProposedByNameChangedAndImported) {
    TDBFImport window(table(), kPattern, QString());
    const QString source = sourceTable();
    answerFile(source);
    clickButton(window, "SelectButton");
    // Cancelling a second choice keeps the first.
    answerCancel();
    clickButton(window, "SelectButton");
    // The second Select was cancelled, so the first table stays chosen.
    EXPECT_EQ(source, child<QLabel>(window, "DBFFileName")->text());
    EXPECT_TRUE(child<QPushButton>(window, "MatchButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "ImportButton")->isEnabled());
    steps.push_back([this](QDialog& dialog) {
        EXPECT_EQ(QStringLiteral("TDBFMatch"), dialog.objectName());
        // Proposals go by field name in any case: "city" matches CITY, while LASTNAME and PHONENO
        // are not proposed.
        const std::map<QString, QString> proposed{{QStringLiteral("Last Name"), "LNAME"},
                                                  {QStringLiteral("City"), "CITY"},
                                                  {QStringLiteral("Zip/Postal Code"), "ZIP"},
                                                  {QStringLiteral("Fax"), "FAX"}};
        EXPECT_EQ(proposed, shownMatches(dialog));
        auto* browser = child<QTableWidget>(dialog, "SourceGrid");
        // Of the three records, only Adams and Baker are shown.
        EXPECT_EQ(2, browser->rowCount()) << "the deleted record is not shown";
        EXPECT_EQ(QStringLiteral("Baker"), browser->item(1, 0)->text());
        // Phone 1 takes the numeric column and Fax is cleared, so Baker's FAX stays empty.
        pick(dialog, QStringLiteral("Phone 1"), QStringLiteral("PHONENO"));
        pick(dialog, QStringLiteral("Fax"), QStringLiteral("(none)"));
        return true;
    });
    clickButton(window, "MatchButton");
    ASSERT_TRUE(child<QPushButton>(window, "ImportButton")->isEnabled());

    MessageScript messages;
    clickButton(window, "ImportButton");
    ASSERT_EQ(1u, messages.texts().size());
    EXPECT_TRUE(messages.texts()[0].startsWith("Import complete. Imported 2 records."));
    EXPECT_TRUE(messages.texts()[0].contains("Values cut to the width of their field: 1"));
    // Adams's 12-character ZIP is cut to 10, giving 0213412345 and the one cut value; PHONENO
    // arrives as 5550100 without decimals.
    const std::vector<std::vector<std::string>> expected{
        {"Adams", "Boston", "0213412345", "5550100", ""}, {"Baker", "", "60601", "5550199", ""}};
    EXPECT_EQ(expected, lastRecords(2, {"LNAME", "CITY", "ZIP", "PHONE", "FAX"}));
}

// A link to the open address file and a file that is not a table both get the open failure
// message, while a table with no records gets its own message.
TEST_F(DbfImportWindow, TablesThatCannotBeReadAreRefusedByName) {
    const QString link = dir_.filePath(QStringLiteral("other.dbf"));
    ASSERT_TRUE(QFile::link(addressPath(), link));
    const QString empty = dir_.filePath(QStringLiteral("empty.dbf"));
    xbase::Table::create(empty.toStdString(), {{"LNAME", xbase::FieldType::Character, 10}}).close();
    const struct {
        QString path;
        QString said;
    } cases[] = {
        {link, QStringLiteral("Unable to open the file ") + link},
        {file("junk.dbf", "not a table"),
         QStringLiteral("Unable to open the file ") + dir_.filePath("junk.dbf")},
        {empty, QStringLiteral("There are no records in ") + empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each case starts with a new window, which must show no file and keep Match disabled
        // after the refusal.
        TDBFImport window(table(), kPattern, QString());
        MessageScript messages;
        answerFile(c.path);
        clickButton(window, "SelectButton");
        EXPECT_EQ(QStringList{c.said}, messages.texts());
        EXPECT_EQ(QStringLiteral("(none)"), child<QLabel>(window, "DBFFileName")->text());
        EXPECT_FALSE(child<QPushButton>(window, "MatchButton")->isEnabled());
    }
}

// Without a table the command shows only its message and opens no dialog.
TEST_F(ImportWindowsTest, TheEntryNeedsAnOpenFileAndAppendsThroughTheMainWindowsTable) {
    const DataRoot root(dir_.path());
    {
        MessageScript messages;
        runExchangeCommand(ExchangeCommand::ImportDbf, root, nullptr, false, nullptr);
        EXPECT_EQ(QStringList{QStringLiteral("You need to have a database file open first")},
                  messages.texts());
        EXPECT_TRUE(opened.isEmpty());
    }
    const QString path = file("people.csv", "Adams,Boston\nBaker,Chicago\n");
    MessageScript messages;
    // The scripted main dialog queues the file answer and then, before clicking Match, the
    // matching step. Steps are thus consumed in the order the dialogs open, as the opened list
    // checks.
    steps.push_back([&](QDialog& dialog) {
        EXPECT_EQ(QStringLiteral("ASCII File Import"), dialog.windowTitle());
        answerFile(path);
        clickButton(dialog, "SelectButton");
        steps.push_back([this](QDialog& match) {
            pick(match, QStringLiteral("Last Name"), QStringLiteral("Field 1"));
            return true;
        });
        clickButton(dialog, "MatchButton");
        clickButton(dialog, "ImportButton");
        // The step answers with whether the import closed the window as accepted.
        return dialog.result() == QDialog::Accepted;
    });
    runExchangeCommand(ExchangeCommand::ImportAscii, root, &table(), false, nullptr);
    EXPECT_EQ((QStringList{"TAsciiImport", "OpenDialog", "TAsciiMatch"}), opened);
    EXPECT_EQ(QStringList{QStringLiteral("Import complete. Imported 2 records.")},
              messages.texts());
    // The caller's own table object holds the new records.
    EXPECT_EQ(2u, table().recordCount());
    // Record 2 is Baker, in file order.
    table().go(2);
    EXPECT_EQ("Baker", table().getString("LNAME"));
}

}  // namespace
}  // namespace vm::test
