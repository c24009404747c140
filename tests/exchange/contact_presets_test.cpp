/*
 * Checks how a contact CSV's first row is recognised. headersOf parses one header line with
 * CsvReader, and proposeHeaderMatches turns those headers into a preset plus one field name per
 * column. matchesOf renders the non-empty matches as "header -> FIELD" so that a whole mapping
 * compares in one assertion. Further tests check that every preset's fields resolve through
 * findAddressField, and that sampleCsv proposes whether the first row holds names or data, caps
 * its sample and records where a reader error stopped it.
 */
#include <gtest/gtest.h>

#include "core/address_schema.h"
#include "core/test_support.h"
#include "exchange/contact_csv_presets.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_sample.h"

using namespace vm;

namespace {

// Expects exactly one row from the line; if next() gives anything else, the failure is recorded
// but whatever fields the row holds are still returned.
std::vector<QString> headersOf(const char* line) {
    CsvRow row;
    CsvReader reader{QByteArray(line)};
    EXPECT_EQ(reader.next(row), CsvReader::Status::Row);
    return row.fields;
}

// "column header -> FIELD" for every matched column.
QStringList matchesOf(const std::vector<QString>& headers, const HeaderMatches& m) {
    QStringList out;
    // Indexes m.fields by header position, so it must have at least as many entries as headers;
    // unmatched columns hold an empty name and are left out, and column order is kept.
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (!m.fields[i].isEmpty()) out << headers[i] + " -> " + m.fields[i];
    }
    return out;
}

// Outlook's row offers several e-mails, phones and three addresses, but the expected mapping takes
// only the first e-mail, the business and mobile phones, the business fax and the business
// address, so Home and Other columns stay unmatched.
const char* kOutlookHeader =
    "First Name,Middle Name,Last Name,Title,Suffix,Nickname,Given Yomi,Surname Yomi,"
    "E-mail Address,E-mail 2 Address,E-mail 3 Address,Home Phone,Home Phone 2,Business Phone,"
    "Business Phone 2,Mobile Phone,Car Phone,Other Phone,Primary Phone,Pager,Business Fax,"
    "Home Fax,Other Fax,Company Main Phone,Callback,Radio Phone,Telex,TTY/TDD Phone,IMAddress,"
    "Job Title,Department,Company,Office Location,Manager's Name,Assistant's Name,"
    "Assistant's Phone,Company Yomi,Business Street,Business City,Business State,"
    "Business Postal Code,Business Country/Region,Home Street,Home City,Home State,"
    "Home Postal Code,Home Country/Region,Other Street,Other City,Other State,"
    "Other Postal Code,Other Country/Region,Personal Web Page,Spouse,Schools,Hobby,Location,"
    "Web Page,Birthday,Anniversary,Notes";

// The newer Google layout pairs each e-mail, phone and address with a Label column; only the Value
// and address-part columns match, and Phone 2 takes PHONE2 where Outlook uses Mobile Phone.
const char* kGoogleHeader =
    "First Name,Middle Name,Last Name,Phonetic First Name,Phonetic Middle Name,"
    "Phonetic Last Name,Name Prefix,Name Suffix,Nickname,File As,Organization Name,"
    "Organization Title,Organization Department,Birthday,Notes,Photo,Labels,E-mail 1 - Label,"
    "E-mail 1 - Value,E-mail 2 - Label,E-mail 2 - Value,Phone 1 - Label,Phone 1 - Value,"
    "Phone 2 - Label,Phone 2 - Value,Address 1 - Label,Address 1 - Formatted,"
    "Address 1 - Street,Address 1 - City,Address 1 - PO Box,Address 1 - Region,"
    "Address 1 - Postal Code,Address 1 - Country,Address 1 - Extended Address";

TEST(ContactPresets, RecognisesAnOutlookHeaderRow) {
    const std::vector<QString> headers = headersOf(kOutlookHeader);
    const HeaderMatches m = proposeHeaderMatches(headers);
    EXPECT_EQ(m.preset, ContactPreset::Outlook);
    EXPECT_EQ(presetName(m.preset), "Outlook");
    EXPECT_EQ(matchesOf(headers, m),
              QStringList({"First Name -> FNAME", "Middle Name -> MIDDLE", "Last Name -> LNAME",
                           "Title -> PREFIX", "E-mail Address -> EMAIL", "Business Phone -> PHONE",
                           "Mobile Phone -> PHONE2", "Business Fax -> FAX", "Job Title -> TITLE",
                           "Company -> ORG", "Business Street -> STREET", "Business City -> CITY",
                           "Business State -> STATE", "Business Postal Code -> ZIP",
                           "Business Country/Region -> COUNTRY", "Notes -> MEMO"}));
}

TEST(ContactPresets, RecognisesGoogleHeaderRowsOldAndNew) {
    const std::vector<QString> headers = headersOf(kGoogleHeader);
    const HeaderMatches m = proposeHeaderMatches(headers);
    EXPECT_EQ(m.preset, ContactPreset::GoogleContacts);
    EXPECT_EQ(
        matchesOf(headers, m),
        QStringList({"First Name -> FNAME", "Middle Name -> MIDDLE", "Last Name -> LNAME",
                     "Name Prefix -> PREFIX", "Organization Name -> ORG",
                     "Organization Title -> TITLE", "Notes -> MEMO", "E-mail 1 - Value -> EMAIL",
                     "Phone 1 - Value -> PHONE", "Phone 2 - Value -> PHONE2",
                     "Address 1 - Street -> STREET", "Address 1 - City -> CITY",
                     "Address 1 - Region -> STATE", "Address 1 - Postal Code -> ZIP",
                     "Address 1 - Country -> COUNTRY", "Address 1 - Extended Address -> STREET2"}));

    // The older Google layout uses Given/Family Name and numbered Organization columns; nine of
    // its twelve columns match, e.g. Family Name at index 3 becomes LNAME and Organization 1 -
    // Name at index 10 becomes ORG.
    const std::vector<QString> old = headersOf(
        "Name,Given Name,Additional Name,Family Name,Name Prefix,Notes,E-mail 1 - Type,"
        "E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Organization 1 - Name,"
        "Organization 1 - Title");
    const HeaderMatches o = proposeHeaderMatches(old);
    EXPECT_EQ(o.preset, ContactPreset::GoogleContacts);
    EXPECT_EQ(o.matched(), 9);
    EXPECT_EQ(o.fields[3], "LNAME");
    EXPECT_EQ(o.fields[10], "ORG");
}

TEST(ContactPresets, OwnNamesAndLabelsOtherwiseNothing) {
    struct Case {
        const char* header;
        ContactPreset preset;
        QStringList fields;
    };
    // Own field names and labels match regardless of case and surrounding blanks ("zip/postal
    // code", " City "); a field is given to one column only, so Last Name stays empty once lname
    // holds LNAME; a row with at most one recognised name yields no preset and no fields.
    const Case cases[] = {
        {"LNAME,FNAME,zip/postal code, City ",
         ContactPreset::AddressFields,
         {"LNAME", "FNAME", "ZIP", "CITY"}},
        {"lname,Last Name", ContactPreset::AddressFields, {"LNAME", ""}},  // one column each
        {"Smith,John,Boston", ContactPreset::None, {"", "", ""}},
        {"Name,Email,Street,Town", ContactPreset::None, {"", "", "", ""}},  // only Email known
    };
    for (const Case& c : cases) {
        const HeaderMatches m = proposeHeaderMatches(headersOf(c.header));
        EXPECT_EQ(m.preset, c.preset) << c.header;
        EXPECT_EQ(QStringList(m.fields.begin(), m.fields.end()), c.fields) << c.header;
    }
}

// Each header a preset proposes must name a field the address schema knows, so a proposed mapping
// never points at a field findAddressField cannot resolve.
TEST(ContactPresets, EveryPresetFieldIsAnAddressField) {
    for (ContactPreset p :
         {ContactPreset::Outlook, ContactPreset::GoogleContacts, ContactPreset::AddressFields}) {
        for (const PresetHeader& h : presetHeaders(p)) {
            EXPECT_NE(findAddressField(QLatin1String(h.field)), nullptr) << h.field;
        }
    }
}

TEST(CsvSample, ProposesWhetherTheFirstRowNamesTheColumns) {
    struct Case {
        const char* name;
        QByteArray input;
        FirstRow proposed;
    };
    // A recognised preset header, or text over a row with digits, makes the first row names; text
    // over text, digits already in the first row, a repeated name or a single row leave it data.
    const Case cases[] = {
        {"preset header", QByteArray(kOutlookHeader) + "\r\nJohn,,Smith\r\n", FirstRow::Names},
        {"text over numbers", "Name,Phone\nSmith,555-1234\n", FirstRow::Names},
        {"text over text", "Smith,John\nJones,Mary\n", FirstRow::Data},
        {"digits in the first row", "Smith,12 Main St\nJones,3 Elm\n", FirstRow::Data},
        {"repeated name", "Label,Label\n555,556\n", FirstRow::Data},
        {"single row", "Name,Phone\n", FirstRow::Data},
    };
    for (const Case& c : cases) {
        CsvReader reader(c.input);
        EXPECT_EQ(sampleCsv(reader).proposedFirstRow, c.proposed) << c.name;
    }
}

TEST(CsvSample, StopsAtTenRowsOrAtAnError) {
    QByteArray input;
    // Twelve rows give a sample of ten, and stoppedAt stays Row because sampling stopped at its
    // cap rather than at the end or an error.
    for (int i = 1; i <= 12; ++i) input += "a," + QByteArray::number(i) + "\n";
    CsvReader reader(input);
    const CsvSample sample = sampleCsv(reader);
    EXPECT_EQ(sample.rows.size(), 10u);
    EXPECT_EQ(sample.columnCount, 2);
    EXPECT_EQ(sample.stoppedAt, CsvReader::Status::Row);

    CsvReader broken("x,y\n" + QByteArray(3000, 'z') + "\n");
    const CsvSample cut = sampleCsv(broken);
    EXPECT_EQ(cut.rows.size(), 1u);
    EXPECT_EQ(cut.stoppedAt, CsvReader::Status::RowTooLong);
    EXPECT_EQ(cut.stoppedLine, 2);

    // Columns without a usable name, blank ones such as " " included, get "Field N", numbered from
    // 1 by column position.
    EXPECT_EQ(columnNames(sample.rows[0], FirstRow::Data), QStringList({"Field 1", "Field 2"}));
    CsvRow header{{"Name", " "}, 1};
    EXPECT_EQ(columnNames(header, FirstRow::Names), QStringList({"Name", "Field 2"}));
}

}  // namespace
