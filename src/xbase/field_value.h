#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codepage.h"
#include "field.h"

namespace xbase {

// Reading and writing one field's bytes inside a record buffer. Reads give
// UTF-8 text; writes check the value against the field and throw an Error
// naming the field when it does not fit.
namespace field_value {

// Field bytes as text: character without trailing blanks, numbers trimmed,
// logical "T"/"F"/"", dates "yyyymmdd" or "", binary types formatted.
std::string text(const Field& field, const char* record, const CodePage& cp);
double number(const Field& field, const char* record);
bool logical(const Field& field, const char* record);

void setText(const Field& field, char* record, std::string_view utf8, const CodePage& cp);
void setNumber(const Field& field, char* record, double value);
void setLogical(const Field& field, char* record, bool value);
void setDate(const Field& field, char* record, std::string_view yyyymmdd);
void clear(const Field& field, char* record);

// Memo block references: ASCII digits in 10-byte fields, a little-endian
// integer in the 4-byte fields of Visual FoxPro.
std::uint32_t memoBlock(const Field& field, const char* record);
void setMemoBlock(const Field& field, char* record, std::uint32_t block);

bool isReadOnlyType(FieldType type);

}  // namespace field_value
}  // namespace xbase
