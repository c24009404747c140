#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// Field types by their DBF type letter.
enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Logical = 'L',
    Date = 'D',
    Memo = 'M',
    Integer = 'I',   // 4-byte little-endian integer (Visual FoxPro), read only
    Currency = 'Y',  // 8-byte integer scaled by 10,000 (Visual FoxPro), read only
    DateTime = 'T',  // Julian day + milliseconds (Visual FoxPro), read only
    Double = 'B',    // 8-byte IEEE double (Visual FoxPro), read only
    General = 'G',   // OLE object in the memo file, read only
};

// What a caller declares when creating a table.
struct FieldDeclaration {
    std::string name;
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;
};

// A field as it lies in a table: its declaration plus where its bytes are in
// the record buffer (offset 0 is the deletion flag, so the first field is at 1).
struct Field {
    std::string name;  // upper case, at most 10 characters
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;
    int offset = 0;
    std::uint8_t flags = 0;  // Visual FoxPro field flags (system, nullable, binary)

    bool isMemoLike() const { return type == FieldType::Memo || type == FieldType::General; }
};

// The fields of a table in their physical order, with a case-insensitive
// lookup by name.
class RecordLayout {
public:
    RecordLayout() = default;
    explicit RecordLayout(std::vector<Field> fields);

    const std::vector<Field>& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }
    const Field& operator[](std::size_t i) const { return fields_[i]; }
    // Length of one record, the deletion flag included.
    int recordLength() const { return recordLength_; }
    // Index of the named field, ignoring case; nullopt when there is none.
    std::optional<std::size_t> find(std::string_view name) const;
    bool hasMemo() const;

private:
    std::vector<Field> fields_;
    int recordLength_ = 1;
};

// ASCII upper-casing of a name (field names, tag names, keywords).
std::string upperAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace xbase
