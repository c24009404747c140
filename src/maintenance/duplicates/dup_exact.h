#pragma once

#include "maintenance/duplicates/dup_check.h"
#include "maintenance/duplicates/dup_records.h"

namespace vm {

// The three exact checks. The records are put in the order of the file's
// NAME tag (UPPER(LNAME-FNAME)) or STREET tag (UPPER(STREET)), ties by
// record number, and each record is compared with the one before it: last
// name followed by first name (or its first letter), or the first
// `streetChars` characters of the street, ignoring case. Records without a
// last name (street) take no part, so they never pair up nor split a run.
DupResult findExactDuplicates(const DupRecords& records, DupKind kind, int streetChars,
                              const DupProgress& progress = {});

}  // namespace vm
