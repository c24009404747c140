#include "reports/builtin_report_values.h"

#include "core/textutil.h"

namespace vm {

QStringList builtInReportCaptions() {
    // Report 3's row ends in a blank; the list has always shown it so.
    return {QStringLiteral("1. Name,Address,City,State,Zip,Phone"),
            QStringLiteral("2. Name,Organization,Phone,Fax"),
            QStringLiteral("3. Organization,Name,Phone,Fax "),
            QStringLiteral("4. All major fields (takes several lines)")};
}

std::string builtInReportTag(int report) {
    return report == 3 ? "ORG" : "LNAME";
}

namespace report_values {

namespace {

QString middleInitial(const QString& middle) {
    return middle.isEmpty() ? QString() : leftTrim(middle) + QLatin1Char('.');
}

}  // namespace

QString listName(const QString& last, const QString& first, const QString& middle) {
    return leftTrim(last + QStringLiteral(", ")) + leftTrim(first + QLatin1Char(' ')) +
           middleInitial(middle);
}

QString cityLineA(const QString& city, const QString& state, const QString& zip) {
    QString line;
    if (!city.isEmpty()) line += city + QStringLiteral(", ");
    if (!state.isEmpty()) line += state + QStringLiteral("  ");
    if (!zip.isEmpty()) line += zip + QLatin1Char(' ');
    return line;
}

QString formalName(const QString& last, const QString& prefix, const QString& first,
                   const QString& middle) {
    if (last.isEmpty()) return {};
    QString name = leftTrim(last) + QStringLiteral(", ");
    if (!(prefix + first).isEmpty()) name += prefix + QLatin1Char(' ');
    return name + leftTrim(first + QLatin1Char(' ')) + middleInitial(middle);
}

QString cityLineB(const QString& city, const QString& state, const QString& zip) {
    QString line = city;
    if (!state.isEmpty()) line += QStringLiteral(", ") + state;
    if (!zip.isEmpty()) line += QStringLiteral(", ") + zip;
    return line;
}

QString titleAndOrganization(const QString& title, const QString& organization) {
    if (organization.isEmpty() || title.isEmpty()) return organization;
    return title + QStringLiteral(", ") + organization;
}

QString phoneAndFax(const QString& phone, const QString& fax) {
    QString line;
    if (!phone.isEmpty()) line += QStringLiteral("Ph: ") + phone + QStringLiteral("  ");
    if (!fax.isEmpty()) line += QStringLiteral("Fax: ") + fax + QStringLiteral("  ");
    return line;
}

}  // namespace report_values
}  // namespace vm
