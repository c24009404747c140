#pragma once

#include <string>
#include <vector>

#include "xbase/field.h"

namespace vm::tools {

// The first record of a system table's CSV source declares the fields, one
// value per field: NAME:TYPE:WIDTH[:DECIMALS]. TYPE is C (character, width
// 1-254), N (numeric, width 1-20, decimals 0 or up to width - 2), L
// (logical, width 1, may be left out) or D (date, width 8, may be left out).
// Names are 1 to 10 letters, digits or underscores starting with a letter.
// A bad declaration throws xbase::Error (Kind::Format) naming the column.
std::vector<xbase::FieldDeclaration> parseFieldHeader(const std::vector<std::string>& columns);

}  // namespace vm::tools
