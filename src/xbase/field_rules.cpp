#include "field_rules.h"

namespace xbase {
namespace {

// The one width a fixed-size type has in this table; 0 when the width may vary.
int fixedWidth(char type, bool visualFoxPro) {
    switch (type) {
        case 'D':
            return 8;
        case 'L':
            return 1;
        case 'I':
            return 4;
        case 'T':
        case 'Y':
        case 'B':
            return 8;
        case 'M':
        case 'G':
        case 'P':
            // Block numbers: binary in Visual FoxPro, ten digits elsewhere.
            return visualFoxPro ? 4 : 10;
        default:
            return 0;
    }
}

std::string typeName(char type) {
    switch (type) {
        case 'C':
            return "a character field";
        case 'N':
            return "a numeric field";
        case 'F':
            return "a float field";
        case 'D':
            return "a date field";
        case 'L':
            return "a logical field";
        case 'I':
            return "an integer field";
        case 'T':
            return "a date-time field";
        case 'Y':
            return "a currency field";
        case 'B':
            return "a double field";
        case 'G':
            return "a general field";
        case 'P':
            return "a picture field";
        default:
            return "a memo field";
    }
}

std::optional<std::string> brokenRule(const Field& f, bool visualFoxPro) {
    const char type = static_cast<char>(f.type);
    const std::string width = std::to_string(f.width);
    auto broken = [&](const std::string& rule) { return "field " + f.name + ": " + rule; };
    if (const int fixed = fixedWidth(type, visualFoxPro); fixed != 0 && f.width != fixed) {
        return broken(typeName(type) + " is " + std::to_string(fixed) +
                      (fixed == 1 ? " byte" : " bytes") + " wide, not " + width);
    }
    if (type == 'N' || type == 'F') {
        if (f.width > 20) return broken(typeName(type) + " is at most 20 wide, not " + width);
        if (f.decimals >= f.width) {
            return broken(std::to_string(f.decimals) + " decimals do not fit a width of " + width);
        }
    }
    // Elsewhere a wider character field keeps its high byte in the decimals.
    if (type == 'C' && visualFoxPro && f.width > 254) {
        return broken("a character field is at most 254 wide, not " + width);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> brokenFieldRule(const DbfHeader& header) {
    for (const Field& f : header.fields) {
        if (auto rule = brokenRule(f, header.isVisualFoxPro())) return rule;
        if (f.offset + f.width > header.recordLength) {
            return "field " + f.name + " lies past the end of the record";
        }
    }
    return std::nullopt;
}

}  // namespace xbase
