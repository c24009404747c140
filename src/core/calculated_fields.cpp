#include "calculated_fields.h"

#include "core/address_schema.h"
#include "core/dates.h"
#include "core/field_text.h"
#include "core/textutil.h"
#include "xbase/table.h"

namespace vm {

namespace {

QString cut(const QString& text, int size) {
    return text.left(size);
}

}  // namespace

QString fullName(const QString& first, const QString& middle, const QString& last) {
    const QString a = rightTrim(first + u' ' + middle);
    return cut(a + u' ' + last, 35);
}

QString fullNameWithPrefix(const QString& prefix, const QString& first, const QString& middle,
                           const QString& last) {
    const QString b = trim(prefix + u' ' + first + u' ' + middle);
    return cut(b + u' ' + last, 35);
}

QString cityStateZip(const QString& city, const QString& state, const QString& zip) {
    return cut(leftTrim(city + u' ') + leftTrim(state + u' ') + zip, 35);
}

bool isTagged(const QString& tag, const QString& globalTagId) {
    // Without an id nothing is tagged, not every record with an empty TAG.
    return !globalTagId.isEmpty() && rightTrim(tag) == globalTagId;
}

CalculatedFields::CalculatedFields(QString globalTagId, QString shortDatePattern)
    : globalTagId_(std::move(globalTagId)), shortDatePattern_(std::move(shortDatePattern)) {}

std::optional<QString> CalculatedFields::value(const xbase::Table& table,
                                               const QString& name) const {
    auto is = [&](const char* n) {
        return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    if (is("Tagged")) {
        return isTagged(fieldText(table, "TAG"), globalTagId_) ? QStringLiteral("Yes")
                                                               : QStringLiteral("No");
    }
    if (is("DisplayDate")) return displayDate(fieldText(table, "DATE").left(8), shortDatePattern_);
    const bool extra = is("FullName") || is("FullNameWithPrefix") || is("CityStateZip");
    if (!extra) return std::nullopt;
    if (!extraOn_) return QString();
    if (is("FullName")) {
        return fullName(fieldText(table, "FNAME"), fieldText(table, "MIDDLE"),
                        fieldText(table, "LNAME"));
    }
    if (is("FullNameWithPrefix")) {
        return fullNameWithPrefix(fieldText(table, "PREFIX"), fieldText(table, "FNAME"),
                                  fieldText(table, "MIDDLE"), fieldText(table, "LNAME"));
    }
    return cityStateZip(fieldText(table, "CITY"), fieldText(table, "STATE"),
                        fieldText(table, "ZIP"));
}

}  // namespace vm
