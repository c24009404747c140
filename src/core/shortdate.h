#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace vm {

// Short-date patterns are written as in the settings file, "mm/dd/yyyy" style:
// d or dd day, m/mm (or M/MM) month, yy or yyyy year, letter case ignored.
// Anything else, and text in single or double quotes, is literal; '' is an
// apostrophe. There are no minutes in a date, so "mm" is always the month.
inline constexpr QStringView defaultShortDatePattern = u"mm/dd/yyyy";

class ShortDatePattern {
public:
    explicit ShortDatePattern(QStringView pattern);

    // One letter: no leading zero; two or more: two digits. Years: up to two
    // letters give the last two digits, more give four.
    QString format(QDate date) const;

    // Reads day, month and year in the pattern's order, each with one digit or
    // more (up to 2, 2 and 4), between the pattern's literal texts; blanks
    // around the text are ignored. A year of one or two digits lies in the
    // hundred years from referenceYear - 50 to referenceYear + 49.
    std::optional<QDate> parse(QStringView text, int referenceYear) const;

    // True when the pattern names the day, the month and the year once each.
    bool isComplete() const;

private:
    enum class Part { Day, Month, Year, Literal };
    struct Token {
        Part part;
        int letters = 0;
        QString literal;
    };

    void appendLiteral(QStringView text);

    std::vector<Token> tokens_;
};

QString formatShortDate(QDate date, QStringView pattern);

// Two-digit years are placed around the current year.
std::optional<QDate> parseShortDate(QStringView text, QStringView pattern);
std::optional<QDate> parseShortDate(QStringView text, QStringView pattern, int referenceYear);

// Translates a Qt date format ("M/d/yy") into the settings style ("m/d/yyyy").
// Years are widened to four digits so the century is never guessed on the
// way back. A format without numeric day, month and year (month names, say)
// or an empty one gives defaultShortDatePattern.
QString shortDatePatternFromQtFormat(QStringView qtFormat);

// The system locale's short date in the settings style.
QString systemShortDatePattern();

}  // namespace vm
