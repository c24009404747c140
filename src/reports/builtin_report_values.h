#pragma once
// The four fixed list reports: their names in the list, their index tags and
// the values they compose from an address record's fields. Field values come
// as the table gives them, without trailing blanks.

#include <QString>
#include <QStringList>
#include <string>

namespace vm {

// The rows of the report list, report 1 first.
QStringList builtInReportCaptions();
// The index tag a report is printed in: "ORG" for report 3, else "LNAME".
std::string builtInReportTag(int report);

namespace report_values {

// "Public, John Q." (reports 1 to 3).
QString listName(const QString& last, const QString& first, const QString& middle);
// "Springfield, IL  62701 " (report 1): each piece only when present.
QString cityLineA(const QString& city, const QString& state, const QString& zip);
// "Public, Mr John Q." (report 4); with a first name and no prefix two blanks
// follow the comma. Empty when there is no last name.
QString formalName(const QString& last, const QString& prefix, const QString& first,
                   const QString& middle);
// "Springfield, IL, 62701" (report 4).
QString cityLineB(const QString& city, const QString& state, const QString& zip);
// "Director, Acme"; a title shows only with an organisation.
QString titleAndOrganization(const QString& title, const QString& organization);
// "Ph: 555-0100  Fax: 555-0101  ", each only when present.
QString phoneAndFax(const QString& phone, const QString& fax);

}  // namespace report_values
}  // namespace vm
