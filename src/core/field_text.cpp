#include "core/field_text.h"

#include "core/textutil.h"
#include "xbase/table.h"

namespace vm {

QString fieldText(const xbase::Table& table, std::string_view name) {
    return rightTrim(QString::fromStdString(table.getString(name)));
}

}  // namespace vm
