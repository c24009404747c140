#include "field_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "error.h"
#include "julian_day.h"

namespace xbase::field_value {
namespace {

std::string_view bytesOf(const Field& field, const char* record) {
    return {record + field.offset, static_cast<std::size_t>(field.width)};
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

std::int64_t readLe(const char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    if (n < 8 && (v >> (8 * n - 1)) & 1) v |= ~0ull << (8 * n);  // sign-extend
    return static_cast<std::int64_t>(v);
}

[[noreturn]] void refuse(const Field& field, const std::string& why) {
    throw Error(Error::Kind::Field, "Field " + field.name + ": " + why);
}

// A write of a fixed number of bytes goes only to a field of that width.
void requireWidth(const Field& field, int width) {
    if (field.width != width) {
        refuse(field, "the field is " + std::to_string(field.width) + " bytes wide, not " +
                          std::to_string(width));
    }
}

bool isAllDigits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool isReadOnlyType(FieldType type) {
    switch (type) {
        case FieldType::Character:
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Logical:
        case FieldType::Date:
        case FieldType::Memo:
            return false;
        default:
            return true;
    }
}

std::string text(const Field& field, const char* record, const CodePage& cp) {
    std::string_view raw = bytesOf(field, record);
    switch (field.type) {
        case FieldType::Character: {
            while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
            return cp.toUtf8(raw);
        }
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Date:
            return std::string(trimBlanks(raw));
        case FieldType::Logical: {
            char c = raw.empty() ? ' ' : raw[0];
            if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return "T";
            if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return "F";
            return "";
        }
        case FieldType::Integer:
            if (field.width != 4) break;
            return std::to_string(readLe(raw.data(), 4));
        case FieldType::Currency: {
            if (field.width != 8) break;
            std::int64_t v = readLe(raw.data(), 8);
            char buf[40];
            std::snprintf(buf, sizeof buf, "%s%lld.%04lld", v < 0 ? "-" : "",
                          static_cast<long long>(std::llabs(v / 10000)),
                          static_cast<long long>(std::llabs(v % 10000)));
            return buf;
        }
        case FieldType::Double: {
            if (field.width != 8) break;
            double v;
            std::memcpy(&v, raw.data(), 8);
            char buf[64];
            if (field.decimals > 0) {
                std::snprintf(buf, sizeof buf, "%.*f", std::min(field.decimals, 15), v);
                return buf;
            }
            // No declared decimals: the shortest text that reads back the same.
            auto result = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, result.ptr);
        }
        case FieldType::DateTime: {
            if (field.width != 8) break;
            std::int64_t day = readLe(raw.data(), 4);
            std::int64_t ms = readLe(raw.data() + 4, 4);
            if (day <= 0) return "";
            int y, m, d;
            civilOf(day, y, m, d);
            ms = std::max<std::int64_t>(0, ms) / 1000;
            char buf[40];
            std::snprintf(buf, sizeof buf, "%04d%02d%02d%02lld%02lld%02lld", y, m, d,
                          static_cast<long long>(ms / 3600 % 24),
                          static_cast<long long>(ms / 60 % 60), static_cast<long long>(ms % 60));
            return buf;
        }
        default:
            break;
    }
    return cp.toUtf8(trimBlanks(raw));
}

double number(const Field& field, const char* record) {
    std::string_view raw = bytesOf(field, record);
    switch (field.type) {
        case FieldType::Integer:
            return field.width == 4 ? double(readLe(raw.data(), 4)) : 0.0;
        case FieldType::Currency:
            return field.width == 8 ? double(readLe(raw.data(), 8)) / 10000.0 : 0.0;
        case FieldType::Double: {
            if (field.width != 8) return 0.0;
            double v;
            std::memcpy(&v, raw.data(), 8);
            return v;
        }
        default: {
            std::string s(trimBlanks(raw));
            return s.empty() ? 0.0 : std::strtod(s.c_str(), nullptr);
        }
    }
}

bool logical(const Field& field, const char* record) {
    char c = record[field.offset];
    return field.type == FieldType::Logical && (c == 'T' || c == 't' || c == 'Y' || c == 'y');
}

void setText(const Field& field, char* record, std::string_view utf8, const CodePage& cp) {
    switch (field.type) {
        case FieldType::Character: {
            std::string bytes;
            char32_t bad = 0;
            if (!cp.fromUtf8(utf8, bytes, &bad)) {
                throw Error(Error::Kind::Encoding,
                            "Field " + field.name + ": the character \"" + utf8Of(bad) +
                                "\" cannot be stored in code page " + cp.name());
            }
            if (bytes.size() > static_cast<std::size_t>(field.width)) {
                refuse(field, "the text is " + std::to_string(bytes.size()) +
                                  " characters long, but the field holds " +
                                  std::to_string(field.width));
            }
            char* p = record + field.offset;
            std::memcpy(p, bytes.data(), bytes.size());
            std::memset(p + bytes.size(), ' ', field.width - bytes.size());
            return;
        }
        case FieldType::Numeric:
        case FieldType::Float: {
            std::string s(trimBlanks(utf8));
            if (s.empty()) return clear(field, record);
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            if (end == s.c_str() || *end != '\0') refuse(field, "\"" + s + "\" is not a number");
            return setNumber(field, record, v);
        }
        case FieldType::Logical: {
            std::string_view s = trimBlanks(utf8);
            if (s.empty()) return clear(field, record);
            char c = s[0];
            if (s.size() == 1 && (c == 'T' || c == 't' || c == 'Y' || c == 'y')) {
                return setLogical(field, record, true);
            }
            if (s.size() == 1 && (c == 'F' || c == 'f' || c == 'N' || c == 'n')) {
                return setLogical(field, record, false);
            }
            refuse(field, "\"" + std::string(s) + "\" is not a logical value");
        }
        case FieldType::Date:
            return setDate(field, record, trimBlanks(utf8));
        default:
            refuse(field, "this field type cannot be written");
    }
}

void setNumber(const Field& field, char* record, double value) {
    if (field.type != FieldType::Numeric && field.type != FieldType::Float) {
        refuse(field, "not a numeric field");
    }
    if (!std::isfinite(value)) refuse(field, "not a finite number");
    char buf[320];  // room for any width a header byte can declare
    if (field.width < 1 || field.width >= int(sizeof buf)) refuse(field, "no width to write to");
    int n = std::snprintf(buf, sizeof buf, "%*.*f", field.width, field.decimals, value);
    if (n < 0 || n > field.width) refuse(field, "the number does not fit the field's width");
    std::memcpy(record + field.offset, buf, field.width);
}

void setLogical(const Field& field, char* record, bool value) {
    if (field.type != FieldType::Logical) refuse(field, "not a logical field");
    requireWidth(field, 1);
    record[field.offset] = value ? 'T' : 'F';
}

void setDate(const Field& field, char* record, std::string_view yyyymmdd) {
    if (field.type != FieldType::Date) refuse(field, "not a date field");
    requireWidth(field, 8);
    if (yyyymmdd.empty()) return clear(field, record);
    if (yyyymmdd.size() != 8 || !isAllDigits(yyyymmdd)) {
        refuse(field, "\"" + std::string(yyyymmdd) + "\" is not a date in the form yyyymmdd");
    }
    std::memcpy(record + field.offset, yyyymmdd.data(), 8);
}

void clear(const Field& field, char* record) {
    if (isReadOnlyType(field.type)) refuse(field, "this field type cannot be written");
    std::memset(record + field.offset, ' ', field.width);
}

std::uint32_t memoBlock(const Field& field, const char* record) {
    std::string_view raw = bytesOf(field, record);
    if (field.width == 4) return static_cast<std::uint32_t>(readLe(raw.data(), 4));
    raw = trimBlanks(raw);
    if (raw.empty() || !isAllDigits(raw) || raw.size() > 10) return 0;
    std::uint64_t v = std::strtoull(std::string(raw).c_str(), nullptr, 10);
    return v > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(v);
}

void setMemoBlock(const Field& field, char* record, std::uint32_t block) {
    char* p = record + field.offset;
    if (field.width < 1) refuse(field, "no width to write to");
    if (field.width == 4) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((block >> (8 * i)) & 0xFF);
        return;
    }
    std::memset(p, ' ', field.width);
    if (block == 0) return;
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%u", block);
    if (n > field.width) refuse(field, "memo reference too large for the field");
    std::memcpy(p + field.width - n, buf, n);
}

}  // namespace xbase::field_value
