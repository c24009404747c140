#pragma once
// The one-record sheet of Print Current Record: the chosen fields of the
// address table's current record, a bold label and the value on a line
// each, then the record's memo in italics below a rule, under a page header
// with the page number, the date and two rules across the margins.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

namespace xbase {
class Table;
}

namespace vm {

class PrintJob;

// A field of the sheet: the dialog's check box (object name and caption),
// the label printed before the value, and the field the value comes from
// (a calculated field such as DisplayDate included).
struct SheetField {
    const char* checkBox;
    const char* caption;
    const char* label;
    const char* field;
};

inline constexpr int kSheetFieldCount = 21;
inline constexpr int kSheetMemoIndex = kSheetFieldCount - 1;

// In printing order; the memo, last, prints as a block after the others.
inline constexpr std::array<SheetField, kSheetFieldCount> kSheetFields{{
    {"cPrefix", "Prefix", "Prefix", "PREFIX"},
    {"cLast", "Last", "Last", "LNAME"},
    {"cFirst", "First", "First", "FNAME"},
    {"cMiddle", "Middle", "Middle", "MIDDLE"},
    {"ctitle", "Title", "Title", "TITLE"},
    {"cOrganization", "Organization", "Organization", "ORG"},
    {"cStreet", "Address 1", "Address 1", "STREET"},
    {"CsTREET2", "Address 2", "Address 2", "STREET2"},
    {"cCity", "City", "City", "CITY"},
    {"cState", "State/Province", "State", "STATE"},
    {"cZip", "Zip/Postal Code", "Zip/Postal", "ZIP"},
    {"cCountry", "Country", "Country", "COUNTRY"},
    {"cPhone1", "Phone 1", "Phone 1", "PHONE"},
    {"cPhone2", "Phone 2", "Phone 2", "PHONE2"},
    {"cFax", "Fax", "Fax", "FAX"},
    {"cEMail", "E-mail", "E-Mail", "EMAIL"},
    {"cUser1", "Comment 1", "Comment 1", "USER1"},
    {"cUser2", "Comment 2", "Comment 2", "USER2"},
    {"cCodes", "Codes", "Codes", "CODES"},
    {"cDate", "Date", "Date", "DisplayDate"},
    {"cMemo", "Memo", "", "MEMO"},
}};

// Which fields print, in the order of kSheetFields.
struct FieldChoice {
    std::array<bool, kSheetFieldCount> ticked{};

    static FieldChoice all(bool on);
    bool memo() const { return ticked[kSheetMemoIndex]; }
};

// The job's title and status text for the sheet.
void prepareSingleRecordJob(PrintJob& job);

// The memo as the sheet prints it: wrapped at widthPixels of the 96
// pixels-per-inch layout; a memo that is empty or one blank line has no
// lines.
QStringList sheetMemoLines(const QString& memo, int widthPixels);

// Prints the sheet of the table's current record, continuing the memo on
// as many pages as it takes. `dateText` is today's date as the header shows
// it; the record's DATE prints in `shortDatePattern`.
void printSingleRecord(PrintJob& job, const xbase::Table& table, const FieldChoice& choice,
                       const QString& dateText, QStringView shortDatePattern);

}  // namespace vm
