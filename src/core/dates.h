#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

#include "core/shortdate.h"

namespace vm {

// The eight-digit date "yyyymmdd" is how the address field DATE stores a date.

// Exactly eight ASCII digits naming a date that exists.
std::optional<QDate> parseEightDigitDate(QStringView text);
bool isEightDigitDate(QStringView text);
QString formatEightDigitDate(QDate date);

// Empty stays empty, an eight-digit date stays as it is, a date written in the
// short-date pattern is turned into eight digits; anything else gives "".
QString toEightDigits(QStringView text, QStringView shortDatePattern);

// The eight-digit date in the short-date pattern, or "" when it is no date.
QString displayDate(QStringView text, QStringView shortDatePattern);

}  // namespace vm
