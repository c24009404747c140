/*
 * Emptiness tests for the name and address parts of a card, and a type lookup for phone and email
 * values.
 */
#include "vcard.h"

namespace vm {

bool VCardName::isEmpty() const {
    return family.isEmpty() && given.isEmpty() && additional.isEmpty() && prefix.isEmpty() &&
           suffix.isEmpty();
}

bool VCardAddress::isEmpty() const {
    return poBox.isEmpty() && extended.isEmpty() && street.isEmpty() && locality.isEmpty() &&
           region.isEmpty() && postalCode.isEmpty() && country.isEmpty();
}

bool VCardValue::hasType(const char* type) const {
    // Compares ignoring case, so "PREF" matches as well as "pref".
    return types.contains(QLatin1String(type), Qt::CaseInsensitive);
}

}  // namespace vm
