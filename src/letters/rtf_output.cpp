#include "rtf_output.h"

#include <array>
#include <unordered_map>

#include "rtf_document.h"
#include "xbase/codepage.h"

namespace vm {
namespace {

// The Windows-1252 byte of each character above ASCII it holds.
const std::unordered_map<char32_t, unsigned char>& windows1252Bytes() {
    // Built once, on the first call, as a function-local static. When two bytes decode to the same
    // character, emplace keeps the lower byte.
    static const auto bytes = [] {
        std::unordered_map<char32_t, unsigned char> map;
        const auto& page = xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
        for (int b = 0x80; b < 0x100; ++b)
            map.emplace(page.toUnicode(static_cast<unsigned char>(b)), b);
        return map;
    }();
    return bytes;
}

// Walks UTF-16 text by code point; a half of a pair alone is U+FFFD.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit visit) {
    // A high surrogate is joined with the next unit only when that unit is a low one. Otherwise
    // each lone half is U+FFFD: a high surrogate followed by 'a' gives U+FFFD, then 'a'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            visit(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            visit(QChar::isSurrogate(unit) ? char32_t{0xFFFD} : char32_t{unit});
        }
    }
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void RtfOutput::word(std::string_view name) {
    out_ += '\\';
    out_ += name;
    afterWord_ = true;
}

// The parameter follows the name directly: word("fs", 24) writes "\fs24", and a negative value
// keeps its minus sign.
void RtfOutput::word(std::string_view name, int param) {
    word(name);
    out_ += std::to_string(param);
}

void RtfOutput::text(QStringView text) {
    forEachCodePoint(text, [this](char32_t c) { character(c); });
}

void RtfOutput::openGroup() {
    out_ += '{';
    afterWord_ = false;
}

void RtfOutput::closeGroup() {
    out_ += '}';
    afterWord_ = false;
}

void RtfOutput::lineEnd() {
    // The output is written with CRLF line ends.
    out_ += "\r\n";  // a line end also ends a word
    afterWord_ = false;
}

void RtfOutput::hex(const char* data, qsizetype size) {
    constexpr qsizetype kBytesPerLine = 64;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        out_ += kHexDigits[byte >> 4];
        out_ += kHexDigits[byte & 15];
        // A line end follows every 64th byte and the last byte, so 130 bytes give lines of 64, 64
        // and 2 digits; a size of 0 writes nothing.
        if ((i + 1) % kBytesPerLine == 0 || i + 1 == size) out_ += "\r\n";
    }
    afterWord_ = false;
}

void RtfOutput::character(char32_t c) {
    // Tab passes isTextCharacter, so it must be turned into \tab before that check; the line
    // separator becomes \line.
    if (c == U'\t') return word("tab");
    if (c == 0x2028) return word("line");
    if (!isTextCharacter(c)) return;
    // An escaped symbol starts a new token, so no space is needed before it and none after.
    if (c == U'\\' || c == U'{' || c == U'}') {
        out_ += '\\';
        out_ += static_cast<char>(c);
        afterWord_ = false;
        return;
    }
    if (c < 0x80) return plain(static_cast<char>(c));
    const auto& bytes = windows1252Bytes();
    // Example: é (U+00E9) is byte 0xE9 in Windows-1252 and is written as \'e9; \' ends any word
    // before it, so no space is added.
    if (const auto it = bytes.find(c); it != bytes.end()) {
        out_ += "\\'";
        out_ += kHexDigits[it->second >> 4];
        out_ += kHexDigits[it->second & 15];
        afterWord_ = false;
        return;
    }
    auto unicodeWord = [this](char16_t unit) {
        word("u", unit > 0x7FFF ? int(unit) - 0x10000 : int(unit));
        out_ += '?';  // what a reader without Unicode shows; it ends the word
        afterWord_ = false;
    };
    if (c > 0xFFFF) {
        unicodeWord(QChar::highSurrogate(c));
        unicodeWord(QChar::lowSurrogate(c));
    } else {
        unicodeWord(static_cast<char16_t>(c));
    }
}

void RtfOutput::plain(char c) {
    // Letters, digits and '-' would run into the word; a space would be
    // taken as its end.
    const bool joins = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == ' ';
    // Example: \b followed by "old" is written as "\b old", while \b followed by "." is written as
    // "\b." without a space.
    if (afterWord_ && joins) out_ += ' ';
    out_ += c;
    afterWord_ = false;
}

// A lone surrogate counts here, because forEachCodePoint turns it into U+FFFD, which is a text
// character.
bool hasWrittenText(QStringView text) {
    bool any = false;
    forEachCodePoint(text, [&any](char32_t c) { any = any || isTextCharacter(c); });
    return any;
}

}  // namespace vm
