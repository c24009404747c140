#pragma once

#include <QDateTime>
#include <QString>

namespace vm {

// A record is tagged when its TAG field holds the global tag id. The id is
// made from the local date and time: the year minus 1995 in base 36, then
// the digits "mmddhhnnss" read as one decimal number, in base 36
// (28 April 1998 15:30:45 gives 372WT05). Making a new id untags every
// record without touching the file.

// Digits 0-9 then A-Z, most significant first, no leading zeros; zero and
// negative values give an empty text.
QString toBase36(qint64 value);

// The id for `now`. Dates before 1995 count as the first second of 1995 and
// dates after 3290 as its last second, so the id always fits the 8
// characters of TAG.
QString makeGlobalTagId(const QDateTime& now);

// A new id that differs from `previous` even when both are made within the
// same second or the clock has gone back: when `previous` is an id of the
// same or a later time, the new one is made for the second after it.
QString makeGlobalTagId(const QDateTime& now, const QString& previous);

// One to eight characters of 0-9 and A-Z. Anything else (an empty text
// above all, which would match every untagged record) is no usable id.
bool isValidGlobalTagId(const QString& id);

}  // namespace vm
