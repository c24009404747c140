#pragma once

#include <QByteArray>
#include <vector>

#include "exchange/vcard.h"

namespace vm {

// Writes cards in vCard 3.0 or 4.0: UTF-8, lines ended by CR LF and folded at
// 75 bytes (never inside a character), \, , ; and line breaks escaped.
// FN, which both versions require, is made from the name parts, or the
// organization, when the card has none. Types are written as TYPE=a,b in
// upper case for 3.0 and lower case for 4.0. Empty values are left out.
QByteArray writeVCard(const VCard& card, VCardVersion version);
QByteArray writeVCards(const std::vector<VCard>& cards, VCardVersion version);

}  // namespace vm
