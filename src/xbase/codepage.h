#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

// One single-byte code page: conversion to and from UTF-8 and the letter-case
// rule used by UPPER, LOWER, index keys, seeks and comparisons. Case maps pair
// each letter with its one-character counterpart inside the same code page
// (é <-> É); letters without one (ß) map to themselves.
class CodePage {
public:
    enum class Id : std::uint8_t {
        Windows1252,
        Cp437,
        Cp850,
        Cp852,
        Cp865,
        Cp866,
        Windows1250,
        Windows1251,
        Windows1253,
        Windows1254,
    };

    static const CodePage& get(Id id);
    // The code page a DBF header's language byte (offset 29) stands for;
    // 0 and unknown marks mean Windows-1252.
    static const CodePage& fromLanguageDriver(std::uint8_t mark);
    // False for a mark that names no code page we know (0 names none).
    static bool knowsLanguageDriver(std::uint8_t mark);

    Id id() const { return id_; }
    std::uint8_t languageDriver() const;
    const char* name() const;

    // Decodes bytes of this code page to UTF-8.
    std::string toUtf8(std::string_view bytes) const;
    // Encodes UTF-8 text into this code page. Returns false and sets *bad to the
    // first character that cannot be held (or is not valid UTF-8).
    bool fromUtf8(std::string_view utf8, std::string& out, char32_t* bad = nullptr) const;

    unsigned char upper(unsigned char c) const { return upper_[c]; }
    const unsigned char* upperTable() const { return upper_.data(); }
    unsigned char lower(unsigned char c) const { return lower_[c]; }
    char32_t toUnicode(unsigned char c) const { return unicode_[c]; }

private:
    explicit CodePage(Id id);

    Id id_;
    std::array<char32_t, 256> unicode_{};
    std::array<unsigned char, 256> upper_{};
    std::array<unsigned char, 256> lower_{};
};

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);
// The UTF-8 form of one code point, for messages.
std::string utf8Of(char32_t cp);

}  // namespace xbase
