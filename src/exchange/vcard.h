#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vm {

// The parts of a vCard (versions 2.1, 3.0 and 4.0) an address record can
// hold. Texts are decoded and unescaped; types are in lower case ("work",
// "fax", "pref").
struct VCardName {  // N
    QString family, given, additional, prefix, suffix;
    bool isEmpty() const;
};

struct VCardAddress {  // ADR
    QStringList types;
    QString poBox, extended, street, locality, region, postalCode, country;
    bool isEmpty() const;
};

struct VCardValue {  // TEL, EMAIL
    QStringList types;
    QString value;
    bool hasType(const char* type) const;
};

struct VCard {
    QString version;  // as the card gives it: "2.1", "3.0", "4.0"
    VCardName name;
    QString formattedName;  // FN
    QString organization;   // ORG, its first part
    QString title;          // TITLE
    std::vector<VCardAddress> addresses;
    std::vector<VCardValue> phones;
    std::vector<VCardValue> emails;
    QString note;  // NOTE; several are joined by a line break
};

enum class VCardVersion { V3, V4 };

}  // namespace vm
