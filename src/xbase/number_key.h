#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Index keys of numeric and date expressions, laid out as FoxPro lays them
// so that tags made by other xBase programs read the same: eight bytes, the
// IEEE-754 double in big-endian order with the sign bit flipped for values
// >= 0 and every bit flipped for negative ones. The bytes then compare in
// numeric order. A date keys as its Julian day number (0 when empty).
namespace xbase::number_key {

constexpr int kLength = 8;
// Such keys end in zero bytes, not blanks: the tag's trailing byte.
constexpr char kTrailByte = '\0';

void fromNumber(double value, char* out);
void fromDay(std::int32_t julianDay, char* out);

// Seek and scope text: a number ("12.5", "-3"), or a date "yyyymmdd" (blank
// for the empty date). None when the text is not one.
std::optional<std::string> fromNumberText(std::string_view text);
std::optional<std::string> fromDateText(std::string_view yyyymmdd);

}  // namespace xbase::number_key
