#pragma once

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "core/settings.h"

namespace vm {

// Values kept from the record current when Add was chosen.
struct CarriedValues {
    QString org, city, state, zip, country, street, street2;
};

// What a new record starts with, from the adding preferences: the carried
// values the user chose to carry forward, the default country when no
// country is carried, and today's date when dates are plugged in. Fields
// left out start empty.
std::vector<std::pair<QString, QString>> newRecordValues(const AddingPreferences& preferences,
                                                         const CarriedValues& carried, QDate today);

}  // namespace vm
