/*
 * Converts between a parsed vCard and the flat list of named values an address record is filled
 * from, in both directions. recordFromVCard picks one name, one address, up to two voice phones,
 * one fax and one email out of the card's lists, and adds each value through put only when its
 * trimmed text is non-empty. vCardFromRecord looks fields up by name with valueOf, so a missing
 * field reads as empty, and builds a card with at most one address, three phones and one email.
 * Neither function keeps state between calls.
 */
#include "vcard_mapping.h"

#include <algorithm>
#include <string_view>

namespace vm {

namespace {

// Trims before testing, so a field of only blanks is left out rather than stored empty; the stored
// text is the trimmed one in UTF-8.
void put(RecordValues& values, const char* field, const QString& text) {
    const QString value = text.trimmed();
    if (!value.isEmpty()) values.emplace_back(field, value.toStdString());
}

// Returns the first entry with that name, trimmed; a later duplicate is never seen, and a missing
// field gives an empty string.
QString valueOf(const RecordValues& values, std::string_view field) {
    for (const auto& [name, text] : values) {
        if (name == field) return QString::fromStdString(text).trimmed();
    }
    return {};
}

// "work" is compared exactly, matching the lower-cased types readVCards produces; with no work
// address the first one is taken, and with no addresses nullptr.
const VCardAddress* chosenAddress(const VCard& card) {
    for (const VCardAddress& a : card.addresses) {
        if (a.types.contains(QLatin1String("work"))) return &a;
    }
    return card.addresses.empty() ? nullptr : &card.addresses.front();
}

void putAddress(RecordValues& values, const VCardAddress& a) {
    // Example: street "1 Main St\nSuite 4\nBldg B" with an empty extended address gives STREET "1
    // Main St" and STREET2 "Suite 4, Bldg B"; a non-empty extended address wins and the further
    // street lines are dropped.
    const QStringList streetLines = a.street.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString street = streetLines.value(0);
    QString street2 = a.extended.trimmed();
    if (street2.isEmpty()) street2 = streetLines.mid(1).join(QStringLiteral(", "));
    if (street.trimmed().isEmpty() && street2.isEmpty()) street = a.poBox;
    put(values, "STREET", street);
    put(values, "STREET2", street2);
    put(values, "CITY", a.locality);
    put(values, "STATE", a.region);
    put(values, "ZIP", a.postalCode);
    put(values, "COUNTRY", a.country);
}

void putPhones(RecordValues& values, const VCard& card) {
    std::vector<const VCardValue*> voice;
    const VCardValue* fax = nullptr;
    for (const VCardValue& phone : card.phones) {
        if (phone.value.trimmed().isEmpty()) continue;
        if (phone.hasType("fax")) {
            if (!fax) fax = &phone;
        } else {
            voice.push_back(&phone);
        }
    }
    // Moves pref numbers to the front while each group keeps its card order: voice numbers A, B
    // (pref), C give PHONE B and PHONE2 A.
    std::stable_partition(voice.begin(), voice.end(),
                          [](const VCardValue* p) { return p->hasType("pref"); });
    if (!voice.empty()) put(values, "PHONE", voice[0]->value);
    if (voice.size() > 1) put(values, "PHONE2", voice[1]->value);
    if (fax) put(values, "FAX", fax->value);
}

// Makes every line break CR LF: "a\r\nb\rc\nd" becomes "a\r\nb\r\nc\r\nd". CR LF is first
// collapsed to LF so the last step does not double it.
QString memoText(const QString& note) {
    QString text = note;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

}  // namespace

RecordValues recordFromVCard(const VCard& card) {
    RecordValues values;
    QString family = card.name.family, given = card.name.given;
    const QString fn = card.formattedName.simplified();
    if (card.name.isEmpty() && fn != card.organization.simplified()) {
        // Only FN, naming a person: its last word is the last name, the words
        // before it the first name.
        QStringList words = fn.split(QLatin1Char(' '));
        // Example: FN "Mary Ann Smith" gives LNAME "Smith" and FNAME "Mary Ann"; a one-word FN
        // gives only LNAME, since the empty first name is dropped by put.
        family = words.takeLast();
        given = words.join(QLatin1Char(' '));
    }
    put(values, "LNAME", family);
    put(values, "FNAME", given);
    put(values, "MIDDLE", card.name.additional.trimmed().left(1));
    put(values, "PREFIX", card.name.prefix);
    put(values, "ORG", card.organization);
    put(values, "TITLE", card.title);
    if (const VCardAddress* a = chosenAddress(card)) putAddress(values, *a);
    putPhones(values, card);
    const auto email = std::find_if(card.emails.begin(), card.emails.end(),
                                    [](const VCardValue& e) { return e.hasType("pref"); });
    if (email != card.emails.end()) {
        put(values, "EMAIL", email->value);
    } else {
        for (const VCardValue& e : card.emails) {
            if (e.value.trimmed().isEmpty()) continue;
            put(values, "EMAIL", e.value);
            break;
        }
    }
    // The memo keeps the note as it is, blanks included.
    if (!card.note.isEmpty()) values.emplace_back("MEMO", memoText(card.note).toStdString());
    return values;
}

VCard vCardFromRecord(const RecordValues& values, VCardVersion version) {
    const auto field = [&](std::string_view name) { return valueOf(values, name); };
    VCard card;
    card.version = version == VCardVersion::V3 ? QStringLiteral("3.0") : QStringLiteral("4.0");
    // The suffix stays empty as the record has no field for it; MIDDLE comes back as the
    // additional name, so "Quincy" read in returns as "Q".
    card.name = {field("LNAME"), field("FNAME"), field("MIDDLE"), field("PREFIX"), {}};
    QStringList words;
    for (const char* name : {"PREFIX", "FNAME", "MIDDLE", "LNAME"}) {
        if (!field(name).isEmpty()) words << field(name);
    }
    // Example: PREFIX "Dr", FNAME "Ann", LNAME "Lee" give FN "Dr Ann Lee"; with all four empty the
    // organization stands in.
    card.formattedName = words.isEmpty() ? field("ORG") : words.join(QLatin1Char(' '));
    card.organization = field("ORG");
    card.title = field("TITLE");
    VCardAddress address{
        {QStringLiteral("work")}, {},           field("STREET2"), field("STREET"), field("CITY"),
        field("STATE"),           field("ZIP"), field("COUNTRY")};
    if (!address.isEmpty()) card.addresses.push_back(address);
    const auto phone = [&](const char* name, QStringList types) {
        if (!field(name).isEmpty()) card.phones.push_back({std::move(types), field(name)});
    };
    phone("PHONE", {QStringLiteral("work"), QStringLiteral("voice")});
    phone("PHONE2", {QStringLiteral("voice")});
    phone("FAX", {QStringLiteral("work"), QStringLiteral("fax")});
    if (!field("EMAIL").isEmpty()) {
        QStringList types;
        if (version == VCardVersion::V3) types << QStringLiteral("internet");
        card.emails.push_back({types, field("EMAIL")});
    }
    // The memo is taken untrimmed, unlike the fields read through valueOf, and the last MEMO entry
    // wins when there are several.
    for (const auto& [name, text] : values) {
        if (name == "MEMO") card.note = QString::fromStdString(text);
    }
    return card;
}

}  // namespace vm
