#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vm {

// One piece of RTF: a brace, a control word or symbol, a \'hh byte, a run
// of text or the data of \binN.
struct RtfToken {
    enum class Kind { End, GroupStart, GroupEnd, Word, Symbol, HexByte, Text, Binary };

    Kind kind = Kind::End;
    std::string_view text;  // a word's name, a run of text or binary data
    int param = 0;          // a word's number, clamped to int
    bool hasParam = false;
    char symbol = 0;  // a control symbol: the character after the backslash
    unsigned char byte = 0;
};

// Cuts RTF into tokens. Every token uses up at least one byte of input and
// no token reaches past its end, so any input is read through once.
class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view input) : in_(input) {}

    // The next token; Kind::End at the end of the input.
    RtfToken next();

private:
    std::optional<RtfToken> afterBackslash();
    RtfToken controlWord();

    std::string_view in_;
    std::size_t pos_ = 0;
};

}  // namespace vm
