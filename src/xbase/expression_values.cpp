#include "expression_values.h"

#include "julian_day.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xbase::expr {
namespace {

constexpr unsigned char kBlank = ' ';

const std::int64_t kFirstDay = julianOf(1, 1, 1);
const std::int64_t kLastDay = julianOf(9999, 12, 31);

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// from_chars takes neither a leading '+' nor blanks.
double readNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] == '+' || text[0] == '-') return 0;
    double value = 0;
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc()) return 0;
    return negative ? -value : value;
}

// |value| rounded half away from zero to `decimals` places, as "123.45". The
// value is first taken to 15 significant digits, so 1.005 rounds to 1.01 as a
// user would expect rather than by its binary approximation.
std::string fixedText(double value, int decimals) {
    char sci[40];
    std::snprintf(sci, sizeof sci, "%.14e", std::fabs(value));
    std::string digits;
    digits += sci[0];
    digits.append(sci + 2, 14);
    int intDigits = std::atoi(std::strchr(sci, 'e') + 1) + 1;
    int keep = intDigits + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        int i = keep - 1;
        for (; roundUp && i >= 0; --i) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }
        if (roundUp && i < 0) {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    }
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
    };
    std::string out;
    if (intDigits <= 0) out += '0';
    for (int i = 0; i < intDigits; ++i) out += digitAt(i);
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += digitAt(intDigits + i);
    }
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero) out.insert(out.begin(), '-');
    return out;
}

}  // namespace

int compareText(const MappedText& a, const MappedText& b) {
    std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? a.at(i) : kBlank;
        unsigned char y = i < b.size() ? b.at(i) : kBlank;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool equalText(const MappedText& a, const MappedText& b, bool exact) {
    std::size_t n = b.size();
    if (exact) {
        n = trimRight(b.bytes).size();
        if (trimRight(a.bytes).size() != n) return false;
    } else if (a.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (a.at(i) != b.at(i)) return false;
    }
    return true;
}

bool containsText(const MappedText& needle, const MappedText& haystack) {
    std::size_t n = needle.size();
    if (n == 0 || n > haystack.size()) return false;
    unsigned char first = needle.at(0);
    for (std::size_t start = 0; start + n <= haystack.size(); ++start) {
        if (haystack.at(start) != first) continue;
        std::size_t i = 1;
        while (i < n && haystack.at(start + i) == needle.at(i)) ++i;
        if (i == n) return true;
    }
    return false;
}

std::string_view trimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

std::string_view trimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

bool isBlankText(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

double parseFieldNumber(std::string_view text) {
    text = trimLeft(trimRight(text));
    return readNumber(text);
}

double parseLeadingNumber(std::string_view text) {
    text = trimLeft(text);
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end])) ++end;
    }
    return readNumber(text.substr(0, end));
}

std::string formatStr(double value, int width, int decimals) {
    width = std::clamp(width, 1, 255);
    decimals = std::clamp(decimals, 0, 15);
    if (!std::isfinite(value)) return std::string(width, '*');
    std::string digits = fixedText(value, decimals);
    if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

std::string formatNumber(double value) {
    char buf[512];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return std::isnan(value) ? "nan" : "inf";
    return std::string(buf, result.ptr);
}

int toInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

DayNumber dayFromText(std::string_view text) {
    if (text.size() < 8) return kEmptyDate;
    int parts[3] = {0, 0, 0};
    const int lengths[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < lengths[p]; ++k, ++pos) {
            if (!isDigit(text[pos])) return kEmptyDate;
            parts[p] = parts[p] * 10 + (text[pos] - '0');
        }
    }
    int year = parts[0], month = parts[1], day = parts[2];
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return kEmptyDate;
    std::int64_t julian = julianOf(year, month, day);
    int y = 0, m = 0, d = 0;
    civilOf(julian, y, m, d);
    if (y != year || m != month || d != day) return kEmptyDate;  // e.g. 30 February
    return static_cast<DayNumber>(julian);
}

void textFromDay(DayNumber day, char* out) {
    if (day == kEmptyDate) {
        std::memset(out, ' ', 8);
        return;
    }
    int y = 0, m = 0, d = 0;
    civilOf(day, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y % 10000, m % 100, d % 100);
    std::memcpy(out, buf, 8);
}

DayNumber addDays(DayNumber day, double days) {
    if (day == kEmptyDate || !std::isfinite(days)) return kEmptyDate;
    double result = static_cast<double>(day) + std::trunc(days);
    if (result < static_cast<double>(kFirstDay) || result > static_cast<double>(kLastDay)) {
        return kEmptyDate;
    }
    return static_cast<DayNumber>(result);
}

DayNumber dayFromJulian(std::int64_t julian) {
    if (julian < kFirstDay || julian > kLastDay) return kEmptyDate;
    return static_cast<DayNumber>(julian);
}

}  // namespace xbase::expr
