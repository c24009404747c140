#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "exchange/vcard.h"

namespace vm {

// Something in a vCard file that was passed over, by the line it is on.
struct VCardProblem {
    qint64 line = 0;
    QString text;
};

struct VCardReadResult {
    std::vector<VCard> cards;
    std::vector<VCardProblem> problems;
};

// Reads every card of a vCard file (versions 2.1, 3.0 and 4.0):
//  - lines end in CR LF, LF or CR; a line starting with a blank or a tab
//    continues the one before (folding); a quoted-printable value ending in
//    "=" continues on the next line;
//  - values in QUOTED-PRINTABLE or BASE64 are decoded, then read in their
//    CHARSET (UTF-8, ISO-8859-1, Windows-1252 and what Qt knows), or without
//    one as UTF-8, falling back to Windows-1252 for bytes that are not;
//  - \\, \, \; and \n escapes are undone; ";" separates the parts of N, ADR
//    and ORG; a group prefix ("item1.TEL") is ignored;
//  - types come from TYPE=a,b, repeated TYPE parameters, quoted lists and
//    the bare words of 2.1 (TEL;WORK;FAX); a "tel:" URI gives its number.
// Properties we do not keep, lines outside a card and nested cards are passed
// over; a card cut off by the end of the file is kept and reported.
VCardReadResult readVCards(std::string_view bytes);

}  // namespace vm
