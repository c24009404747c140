#include "records/new_record.h"

namespace vm {

std::vector<std::pair<QString, QString>> newRecordValues(const AddingPreferences& preferences,
                                                         const CarriedValues& carried,
                                                         QDate today) {
    std::vector<std::pair<QString, QString>> values;
    auto set = [&](const char* field, bool on, const QString& value) {
        if (on && !value.isEmpty()) values.emplace_back(QLatin1String(field), value);
    };
    set("ZIP", preferences.carryZip, carried.zip);
    set("CITY", preferences.carryCity, carried.city);
    set("STATE", preferences.carryState, carried.state);
    set("STREET", preferences.carrySA1, carried.street);
    set("STREET2", preferences.carrySA2, carried.street2);
    // A carried country wins; the default fills in only when none is carried.
    const QString country = preferences.carryCountry ? carried.country : QString();
    set("COUNTRY", true, country.isEmpty() ? preferences.defaultCountry : country);
    set("DATE", preferences.plugDate, today.toString(QStringLiteral("yyyyMMdd")));
    set("ORG", preferences.carryOrg, carried.org);
    return values;
}

}  // namespace vm
