#include "codepage.h"

#include <unordered_map>

namespace xbase {
namespace {

#include "codepage_tables.inc"

// Simple one-to-one upper-case mapping for the letters our code pages hold.
// Letters whose capital is more than one character (ß) have none.
char32_t simpleUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137 && c != 0x131 && (c & 1)) return c - 1;
    if (c >= 0x139 && c <= 0x148 && !(c & 1)) return c - 1;
    if (c >= 0x14A && c <= 0x177 && (c & 1)) return c - 1;
    if (c >= 0x179 && c <= 0x17E && !(c & 1)) return c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    return c;
}

const char32_t* tableFor(CodePage::Id id) {
    switch (id) {
        case CodePage::Id::Cp437:
            return kCp437;
        case CodePage::Id::Cp850:
            return kCp850;
        case CodePage::Id::Windows1252:
            break;
    }
    return kWindows1252;
}

// Decodes one UTF-8 sequence starting at text[i]; advances i. Returns
// 0xFFFFFFFF for malformed input.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    constexpr char32_t kBad = 0xFFFFFFFF;
    auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kBad;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size()) return kBad;
        auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) return kBad;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
    return cp;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8Of(char32_t cp) {
    std::string s;
    appendUtf8(s, cp);
    return s;
}

CodePage::CodePage(Id id) : id_(id) {
    const char32_t* table = tableFor(id);
    std::unordered_map<char32_t, unsigned char> byteOf;
    for (int b = 0; b < 256; ++b) {
        unicode_[b] = table[b];
        byteOf.emplace(table[b], static_cast<unsigned char>(b));
        upper_[b] = lower_[b] = static_cast<unsigned char>(b);
    }
    for (int b = 0; b < 256; ++b) {
        char32_t up = simpleUpper(unicode_[b]);
        if (up == unicode_[b]) continue;
        auto it = byteOf.find(up);
        if (it == byteOf.end()) continue;  // no capital in this code page: stays
        upper_[b] = it->second;
        lower_[it->second] = static_cast<unsigned char>(b);
    }
}

const CodePage& CodePage::get(Id id) {
    static const CodePage w1252(Id::Windows1252), cp437(Id::Cp437), cp850(Id::Cp850);
    switch (id) {
        case Id::Cp437:
            return cp437;
        case Id::Cp850:
            return cp850;
        case Id::Windows1252:
            break;
    }
    return w1252;
}

const CodePage& CodePage::fromLanguageDriver(std::uint8_t mark) {
    switch (mark) {
        case 0x01:
            return get(Id::Cp437);
        case 0x02:
            return get(Id::Cp850);
        default:
            return get(Id::Windows1252);
    }
}

std::uint8_t CodePage::languageDriver() const {
    switch (id_) {
        case Id::Cp437:
            return 0x01;
        case Id::Cp850:
            return 0x02;
        case Id::Windows1252:
            break;
    }
    return 0x03;
}

const char* CodePage::name() const {
    switch (id_) {
        case Id::Cp437:
            return "437";
        case Id::Cp850:
            return "850";
        case Id::Windows1252:
            break;
    }
    return "1252";
}

std::string CodePage::toUtf8(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, unicode_[static_cast<unsigned char>(c)]);
    return out;
}

bool CodePage::fromUtf8(std::string_view utf8, std::string& out, char32_t* bad) const {
    out.clear();
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {  // ASCII is the same in every page we support
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = nextCodePoint(utf8, i);
        int found = -1;
        if (cp != 0xFFFFFFFF) {
            for (int b = 0x80; b < 256; ++b) {
                if (unicode_[b] == cp) {
                    found = b;
                    break;
                }
            }
        }
        if (found < 0) {
            if (bad) *bad = cp == 0xFFFFFFFF ? U'\uFFFD' : cp;
            return false;
        }
        out += static_cast<char>(found);
    }
    return true;
}

}  // namespace xbase
