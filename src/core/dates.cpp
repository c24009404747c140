#include "core/dates.h"

#include <algorithm>

namespace vm {

namespace {

int decimalValue(QStringView digits) {
    int value = 0;
    for (QChar c : digits) value = value * 10 + (c.unicode() - u'0');
    return value;
}

}  // namespace

std::optional<QDate> parseEightDigitDate(QStringView text) {
    if (text.size() != 8) return std::nullopt;
    // ASCII only: QChar::isDigit would also take Arabic-Indic digits.
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;

    const QDate date(decimalValue(text.mid(0, 4)), decimalValue(text.mid(4, 2)),
                     decimalValue(text.mid(6, 2)));
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool isEightDigitDate(QStringView text) {
    return parseEightDigitDate(text).has_value();
}

QString formatEightDigitDate(QDate date) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return {};
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString toEightDigits(QStringView text, QStringView shortDatePattern) {
    if (text.isEmpty() || isEightDigitDate(text)) return text.toString();
    const auto date = parseShortDate(text, shortDatePattern);
    return date ? formatEightDigitDate(*date) : QString();
}

QString displayDate(QStringView text, QStringView shortDatePattern) {
    const auto date = parseEightDigitDate(text);
    return date ? formatShortDate(*date, shortDatePattern) : QString();
}

}  // namespace vm
