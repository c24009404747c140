#pragma once

#include <QString>
#include <string_view>

namespace xbase {
class Table;
}

namespace vm {

// A field of the table's current record as text, without its trailing
// blanks (the way every window and calculation shows a stored field).
QString fieldText(const xbase::Table& table, std::string_view name);

// Sets a character field of the record being edited, cut to the field's
// width.
void setFieldText(xbase::Table& table, const char* name, const QString& value);

}  // namespace vm
