#pragma once

#include <optional>
#include <string>

#include "dbf_header.h"

namespace xbase {

// What a header's field descriptors must hold before any record is touched:
// each field as wide as its type allows (a date 8 bytes, a logical 1, a memo
// reference 10, or 4 in Visual FoxPro, ...), no more decimals than the width,
// and every field inside the record. Returns the first rule broken, naming
// the field, or nothing when all hold.
std::optional<std::string> brokenFieldRule(const DbfHeader& header);

}  // namespace xbase
