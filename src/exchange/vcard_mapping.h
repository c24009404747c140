#pragma once

#include "core/record_values.h"
#include "exchange/vcard.h"

namespace vm {

// How a vCard and an address record fill each other:
//
//   vCard                          address field
//   N family name                  LNAME
//   N given name                   FNAME
//   N additional names             MIDDLE (its first letter: the field holds an initial)
//   N honorific prefix             PREFIX
//   N honorific suffix             (not kept)
//   FN                             LNAME and FNAME when N is empty and FN is
//                                  not the ORG: the last word and the words
//                                  before it; written from PREFIX FNAME MIDDLE
//                                  LNAME, or ORG when those are empty
//   ORG (first part)               ORG
//   TITLE                          TITLE
//   ADR, the first of type work,   STREET     street (its first line); the PO
//   else the first                            box when street and extended are empty
//                                  STREET2    extended address, or the street's
//                                             further lines
//                                  CITY       locality
//                                  STATE      region
//                                  ZIP        postal code
//                                  COUNTRY    country
//   TEL of type fax, first         FAX
//   TEL of other types, those of   PHONE, PHONE2
//   type pref first, then in order
//   EMAIL, of type pref or first   EMAIL
//   NOTE                           MEMO (line breaks as CR LF)
//
// Written back: ADR;TYPE=work, TEL;TYPE=work,voice for PHONE, TEL;TYPE=voice
// for PHONE2, TEL;TYPE=work,fax for FAX, EMAIL (TYPE=internet in 3.0). CODES,
// USER1, USER2 and DATE have no vCard property and are neither read nor
// written.

// The record values of a card, by field name (UTF-8), only for fields the card
// fills; widths are the caller's to check.
RecordValues recordFromVCard(const VCard& card);

// The card of a record's values (missing fields count as empty).
VCard vCardFromRecord(const RecordValues& values, VCardVersion version);

}  // namespace vm
