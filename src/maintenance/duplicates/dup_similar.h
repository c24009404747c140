#pragma once

#include "maintenance/duplicates/dup_check.h"
#include "maintenance/duplicates/dup_records.h"

namespace vm {

class NicknameTable;

// The similar check: pairs of records whose names agree once letter case
// and punctuation are set aside, whose first names are a name and its short
// form, whose first and last names are exchanged, whose names are one
// typing slip apart (names of five letters or more), or who share a street
// line and ZIP code (a household). Names are always compared field by
// field, never run together. Records are grouped by keys, never compared
// all with all: a group of equal names or one household gives a chain of
// pairs (each member with the one before it), so the count grows with the
// records, not with their square.
DupResult findSimilarRecords(const DupRecords& records, const NicknameTable* nicknames,
                             const DupProgress& progress = {});

}  // namespace vm
