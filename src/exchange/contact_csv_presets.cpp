#include "contact_csv_presets.h"

#include <algorithm>
#include <cstring>

#include "core/address_schema.h"

namespace vm {

namespace {

const std::vector<PresetHeader> kOutlook = {
    {"Title", "PREFIX"},
    {"First Name", "FNAME"},
    {"Middle Name", "MIDDLE"},
    {"Last Name", "LNAME"},
    {"Company", "ORG"},
    {"Job Title", "TITLE"},
    {"Business Street", "STREET"},
    {"Home Street", "STREET"},
    {"Business Street 2", "STREET2"},
    {"Home Street 2", "STREET2"},
    {"Business City", "CITY"},
    {"Home City", "CITY"},
    {"Business State", "STATE"},
    {"Home State", "STATE"},
    {"Business Postal Code", "ZIP"},
    {"Home Postal Code", "ZIP"},
    {"Business Country/Region", "COUNTRY"},
    {"Business Country", "COUNTRY"},
    {"Home Country/Region", "COUNTRY"},
    {"Home Country", "COUNTRY"},
    {"Business Phone", "PHONE"},
    {"Primary Phone", "PHONE"},
    {"Home Phone", "PHONE"},
    {"Mobile Phone", "PHONE2"},
    {"Business Phone 2", "PHONE2"},
    {"Home Phone", "PHONE2"},
    {"Business Fax", "FAX"},
    {"Home Fax", "FAX"},
    {"E-mail Address", "EMAIL"},
    {"Notes", "MEMO"},
};

const std::vector<PresetHeader> kGoogle = {
    {"Name Prefix", "PREFIX"},
    {"First Name", "FNAME"},
    {"Given Name", "FNAME"},
    {"Middle Name", "MIDDLE"},
    {"Additional Name", "MIDDLE"},
    {"Last Name", "LNAME"},
    {"Family Name", "LNAME"},
    {"Organization Name", "ORG"},
    {"Organization 1 - Name", "ORG"},
    {"Organization Title", "TITLE"},
    {"Organization 1 - Title", "TITLE"},
    {"Address 1 - Street", "STREET"},
    {"Address 1 - Extended Address", "STREET2"},
    {"Address 1 - City", "CITY"},
    {"Address 1 - Region", "STATE"},
    {"Address 1 - Postal Code", "ZIP"},
    {"Address 1 - Country", "COUNTRY"},
    {"Phone 1 - Value", "PHONE"},
    {"Phone 2 - Value", "PHONE2"},
    {"E-mail 1 - Value", "EMAIL"},
    {"Notes", "MEMO"},
};

// Our own field names, then the display labels the windows show.
std::vector<PresetHeader> addressFieldHeaders() {
    std::vector<PresetHeader> headers;
    const auto wanted = [](const AddressField& f) {
        return std::strcmp(f.name, "ISDEL") != 0 && std::strcmp(f.name, "TAG") != 0;
    };
    for (const AddressField& f : addressFields()) {
        if (wanted(f)) headers.push_back({f.name, f.name});
    }
    for (const AddressField& f : addressFields()) {
        if (wanted(f) && *f.label) headers.push_back({f.label, f.name});
    }
    return headers;
}

bool sameHeader(const QString& text, const char* header) {
    return text.trimmed().compare(QLatin1String(header), Qt::CaseInsensitive) == 0;
}

// How many of the row's columns the preset knows.
int knownColumns(const std::vector<QString>& headers, ContactPreset preset) {
    const std::vector<PresetHeader>& table = presetHeaders(preset);
    return int(std::count_if(headers.begin(), headers.end(), [&](const QString& h) {
        return std::any_of(table.begin(), table.end(),
                           [&](const PresetHeader& p) { return sameHeader(h, p.header); });
    }));
}

}  // namespace

const std::vector<PresetHeader>& presetHeaders(ContactPreset preset) {
    static const std::vector<PresetHeader> none;
    static const std::vector<PresetHeader> ours = addressFieldHeaders();
    switch (preset) {
        case ContactPreset::Outlook:
            return kOutlook;
        case ContactPreset::GoogleContacts:
            return kGoogle;
        case ContactPreset::AddressFields:
            return ours;
        case ContactPreset::None:
            break;
    }
    return none;
}

QString presetName(ContactPreset preset) {
    switch (preset) {
        case ContactPreset::Outlook:
            return QStringLiteral("Outlook");
        case ContactPreset::GoogleContacts:
            return QStringLiteral("Google Contacts");
        case ContactPreset::AddressFields:
            return QStringLiteral("Address fields");
        case ContactPreset::None:
            break;
    }
    return {};
}

int HeaderMatches::matched() const {
    return int(
        std::count_if(fields.begin(), fields.end(), [](const QString& f) { return !f.isEmpty(); }));
}

HeaderMatches proposeHeaderMatches(const std::vector<QString>& headers) {
    HeaderMatches matches;
    matches.fields.resize(headers.size());
    int best = 0;
    // On a tie the earlier preset wins: the headers they share fill the same fields.
    for (ContactPreset preset :
         {ContactPreset::Outlook, ContactPreset::GoogleContacts, ContactPreset::AddressFields}) {
        const int known = knownColumns(headers, preset);
        if (known > best) {
            best = known;
            matches.preset = preset;
        }
    }
    const int needed = std::min<int>(3, int(headers.size()));
    if (best == 0 || best < needed) {
        matches.preset = ContactPreset::None;
        return matches;
    }
    std::vector<QString> taken;  // fields already filled
    for (const PresetHeader& entry : presetHeaders(matches.preset)) {
        const QString field = QLatin1String(entry.field);
        if (std::find(taken.begin(), taken.end(), field) != taken.end()) continue;
        for (std::size_t column = 0; column < headers.size(); ++column) {
            if (matches.fields[column].isEmpty() && sameHeader(headers[column], entry.header)) {
                matches.fields[column] = field;
                taken.push_back(field);
                break;
            }
        }
    }
    return matches;
}

}  // namespace vm
