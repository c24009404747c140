#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value rules of the expression language, free of any parsing: how text
// compares, how numbers are read and written, and the day numbers behind dates.
namespace xbase::expr {

// Text bytes read through a 256-entry letter-case map (null: as they are), so
// UPPER(x) can be compared or searched without being copied.
struct MappedText {
    std::string_view bytes;
    const unsigned char* map = nullptr;

    unsigned char at(std::size_t i) const {
        auto c = static_cast<unsigned char>(bytes[i]);
        return map ? map[c] : c;
    }
    std::size_t size() const { return bytes.size(); }
};

// Byte order with the shorter value padded with blanks: -1, 0 or 1.
int compareText(const MappedText& a, const MappedText& b);
// The = operator. Exact off: the first b.size() bytes of a equal b. Exact on:
// both equal once trailing blanks are dropped.
bool equalText(const MappedText& a, const MappedText& b, bool exact);
// The $ operator: needle occurs in haystack (an empty needle never does).
bool containsText(const MappedText& needle, const MappedText& haystack);

std::string_view trimRight(std::string_view s);
std::string_view trimLeft(std::string_view s);
// Blanks, tabs, carriage returns and line feeds only.
bool isBlankText(std::string_view s);

// A numeric field's right-aligned text; blanks or garbage read as 0.
double parseFieldNumber(std::string_view text);
// VAL(): the number at the start of the text after leading blanks, else 0.
double parseLeadingNumber(std::string_view text);
// STR(): the value right-aligned in width characters with the given decimals,
// rounded half away from zero; all '*' when it does not fit.
std::string formatStr(double value, int width, int decimals);
// The shortest decimal text that reads back as the same number.
std::string formatNumber(double value);
// A double clamped into int range, NaN as 0: safe for positions and widths.
int toInt(double value);

// Dates are day numbers (Julian day numbers); 0 is the empty date.
using DayNumber = std::int32_t;
constexpr DayNumber kEmptyDate = 0;

// "yyyymmdd" to a day number; blanks, short or invalid text give the empty date.
DayNumber dayFromText(std::string_view yyyymmdd);
// Writes "yyyymmdd" (eight blanks for the empty date) to out[0..7].
void textFromDay(DayNumber day, char* out);
// Day arithmetic; results outside the years 1 to 9999 are the empty date.
DayNumber addDays(DayNumber day, double days);
// A day number taken from a stored Julian day, checked for range.
DayNumber dayFromJulian(std::int64_t julian);

}  // namespace xbase::expr
