#include "number_key.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "expression_values.h"

namespace xbase::number_key {

void fromNumber(double value, char* out) {
    if (value == 0) value = 0;  // -0 keys as 0, so it is found by seeking 0
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr std::uint64_t kSign = std::uint64_t(1) << 63;
    bits = (bits & kSign) ? ~bits : bits | kSign;
    for (int i = 0; i < kLength; ++i) out[i] = static_cast<char>(bits >> (56 - 8 * i));
}

void fromDay(std::int32_t julianDay, char* out) {
    fromNumber(static_cast<double>(julianDay), out);
}

std::optional<std::string> fromNumberText(std::string_view text) {
    text = expr::trimLeft(expr::trimRight(text));
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    std::string key(kLength, '\0');
    fromNumber(value, key.data());
    return key;
}

std::optional<std::string> fromDateText(std::string_view yyyymmdd) {
    std::int32_t day = expr::kEmptyDate;
    if (!expr::isBlankText(yyyymmdd)) {
        if (yyyymmdd.size() != 8) return std::nullopt;
        day = expr::dayFromText(yyyymmdd);
        if (day == expr::kEmptyDate) return std::nullopt;
    }
    std::string key(kLength, '\0');
    fromDay(day, key.data());
    return key;
}

}  // namespace xbase::number_key
