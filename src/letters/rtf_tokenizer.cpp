/*
 * Cuts an RTF string into tokens, one per call to next(), which skips line ends, returns braces
 * and runs of plain text, and hands each backslash to afterBackslash. That gives a \'hh byte or a
 * control symbol, or passes letters on to controlWord, which reads the name, an optional signed
 * number and the space that ends it, and for \bin takes that many raw bytes as the token's text.
 * The read position pos_ is the only state, so a caller loops on next() until Kind::End.
 */
#include "rtf_tokenizer.h"

#include <algorithm>
#include <climits>

namespace vm {
namespace {

// RTF names are at most 32 letters; longer ones are cut and match nothing.
constexpr std::size_t kMaxWordLength = 32;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

RtfToken tokenOf(RtfToken::Kind kind) {
    RtfToken token;
    token.kind = kind;
    return token;
}

bool endsText(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

}  // namespace

RtfToken RtfTokenizer::next() {
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            return tokenOf(c == '{' ? RtfToken::Kind::GroupStart : RtfToken::Kind::GroupEnd);
        }
        if (c == '\r' || c == '\n') {  // line ends in RTF are only for its readers
            ++pos_;
            continue;
        }
        if (c == '\\') {
            ++pos_;
            if (auto token = afterBackslash()) return *token;
            continue;
        }
        // A run of text ends at any backslash, brace or line end; it is never empty, since c
        // itself is none of these.
        const std::size_t start = pos_;
        while (pos_ < in_.size() && !endsText(in_[pos_])) ++pos_;
        RtfToken token = tokenOf(RtfToken::Kind::Text);
        token.text = in_.substr(start, pos_ - start);
        return token;
    }
    // A default token has Kind::End.
    return {};
}

std::optional<RtfToken> RtfTokenizer::afterBackslash() {
    // Giving nothing makes next() drop the lone backslash and go on.
    if (pos_ >= in_.size()) return std::nullopt;  // a backslash ends the input
    const char c = in_[pos_];
    if (isLetter(c)) return controlWord();
    if (c == '\'') {
        ++pos_;
        // Both hex digits must be present: "\'e9" gives high 14 and low 9, so the byte is 14 * 16
        // + 9 = 233.
        if (pos_ + 2 <= in_.size()) {
            const int high = hexValue(in_[pos_]);
            const int low = hexValue(in_[pos_ + 1]);
            if (high >= 0 && low >= 0) {
                pos_ += 2;
                RtfToken token = tokenOf(RtfToken::Kind::HexByte);
                token.byte = static_cast<unsigned char>(high * 16 + low);
                return token;
            }
        }
        // pos_ already stands after the quote, so next() reads whatever follows it, such as a
        // single hex digit, as ordinary text.
        return std::nullopt;  // a damaged \'hh stands for nothing
    }
    ++pos_;
    RtfToken token = tokenOf(RtfToken::Kind::Symbol);
    // A backslash before a carriage return is reported as the same symbol as one before a line
    // feed.
    token.symbol = c == '\r' ? '\n' : c;
    return token;
}

RtfToken RtfTokenizer::controlWord() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_])) ++pos_;
    RtfToken token = tokenOf(RtfToken::Kind::Word);
    // pos_ has passed every letter, so a longer name is cut to 32 letters while the whole name is
    // still used up.
    token.text = in_.substr(start, std::min(pos_ - start, kMaxWordLength));

    bool negative = false;
    // A minus counts only when a digit follows it; in "\li-x" the "-" is left for the next text
    // run.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < in_.size() && isDigit(in_[pos_])) {
        long long value = 0;
        for (; pos_ < in_.size() && isDigit(in_[pos_]); ++pos_) {
            // Once value passes INT_MAX it stops growing but the digits are still used up, so it
            // stays well inside long long and then clamps: "\fs99999999999" gives INT_MAX, its
            // negative INT_MIN.
            if (value <= INT_MAX) value = value * 10 + (in_[pos_] - '0');  // then only read on
        }
        if (negative) value = -value;
        token.param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
        token.hasParam = true;
    }
    // Only one space is taken; any more spaces are text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the space that ends a word

    if (token.text == "bin") {
        // \binN: N bytes of data follow, as many of them as the input has.
        token.kind = RtfToken::Kind::Binary;
        // A missing, zero or negative N gives empty data, and an N past the end is cut to the
        // bytes that are left.
        const std::size_t length =
            token.hasParam && token.param > 0 ? static_cast<std::size_t>(token.param) : 0;
        token.text = in_.substr(pos_, std::min(length, in_.size() - pos_));
        pos_ += token.text.size();
    }
    return token;
}

}  // namespace vm
