#include "core/field_text.h"

#include "core/textutil.h"
#include "xbase/table.h"

namespace vm {

QString fieldText(const xbase::Table& table, std::string_view name) {
    return rightTrim(QString::fromStdString(table.getString(name)));
}

void setFieldText(xbase::Table& table, const char* name, const QString& value) {
    const std::size_t at = table.requireField(name);
    const auto width = std::size_t(table.layout().fields()[at].width);
    table.setString(at, value.left(int(width)).toStdString());
}

}  // namespace vm
