#pragma once

#include <QString>
#include <vector>

namespace vm {

// Header rows of the contact files other programs write as CSV, and the
// address field each of their columns fills. The tables list, field by field,
// the headers that can fill it in the order they are preferred:
//
//   field    Outlook export                   Google Contacts export (new; old)
//   PREFIX   Title                            Name Prefix
//   FNAME    First Name                       First Name; Given Name
//   MIDDLE   Middle Name                      Middle Name; Additional Name
//   LNAME    Last Name                        Last Name; Family Name
//   ORG      Company                          Organization Name; Organization 1 - Name
//   TITLE    Job Title                        Organization Title; Organization 1 - Title
//   STREET   Business Street, Home Street     Address 1 - Street
//   STREET2  Business Street 2, Home Street 2 Address 1 - Extended Address
//   CITY     Business City, Home City         Address 1 - City
//   STATE    Business State, Home State       Address 1 - Region
//   ZIP      Business Postal Code, Home ...   Address 1 - Postal Code
//   COUNTRY  Business Country/Region, ...     Address 1 - Country
//   PHONE    Business Phone, Primary Phone,   Phone 1 - Value
//            Home Phone
//   PHONE2   Mobile Phone, Business Phone 2,  Phone 2 - Value
//            Home Phone
//   FAX      Business Fax, Home Fax           (none: Google gives the kind per row)
//   EMAIL    E-mail Address                   E-mail 1 - Value
//   MEMO     Notes                            Notes
//
// A file with our own header names (LNAME, FNAME ...) or display labels
// ("Last Name", "Zip/Postal Code" ...) is recognised as well.
enum class ContactPreset { None, Outlook, GoogleContacts, AddressFields };

struct PresetHeader {
    const char* header;  // compared without regard to letter case and outer blanks
    const char* field;   // the address field name
};

// The preset's headers, most preferred first for each field.
const std::vector<PresetHeader>& presetHeaders(ContactPreset preset);
// "Outlook", "Google Contacts", "Address fields"; empty for None.
QString presetName(ContactPreset preset);

// A proposal of matches for a header row; the user may change every one.
struct HeaderMatches {
    ContactPreset preset = ContactPreset::None;
    std::vector<QString> fields;  // per column: the address field it fills, or empty
    int matched() const;
};

// Recognises the preset that knows most of the row's headers (at least three,
// or all of a shorter row) and matches each field to the first column of its
// most preferred header present. A column fills one field at most and a field
// takes one column at most. With no preset recognised, nothing is matched.
HeaderMatches proposeHeaderMatches(const std::vector<QString>& headers);

}  // namespace vm
