#include "codepage.h"

#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

namespace xbase {
namespace {

#include "codepage_tables.inc"

using Id = CodePage::Id;

struct PageInfo {
    Id id;
    const char* name;
    std::uint8_t mark;  // the language byte a new table gets
    const char32_t* table;
};

// The marks are those FoxPro writes.
constexpr PageInfo kPages[] = {
    {Id::Windows1252, "1252", 0x03, kWindows1252},
    {Id::Cp437, "437", 0x01, kCp437},
    {Id::Cp850, "850", 0x02, kCp850},
    {Id::Cp852, "852", 0x64, kCp852},
    {Id::Cp865, "865", 0x66, kCp865},
    {Id::Cp866, "866", 0x65, kCp866},
    {Id::Windows1250, "1250", 0xC8, kWindows1250},
    {Id::Windows1251, "1251", 0xC9, kWindows1251},
    {Id::Windows1253, "1253", 0xCB, kWindows1253},
    {Id::Windows1254, "1254", 0xCA, kWindows1254},
};

// Other language bytes for the same code pages: dBASE's drivers, one per
// country and collation.
constexpr std::pair<std::uint8_t, Id> kAliases[] = {
    {0x08, Id::Cp865},       {0x09, Id::Cp437}, {0x0A, Id::Cp850},       {0x0B, Id::Cp437},
    {0x0D, Id::Cp437},       {0x0E, Id::Cp850}, {0x0F, Id::Cp437},       {0x10, Id::Cp850},
    {0x11, Id::Cp437},       {0x12, Id::Cp850}, {0x14, Id::Cp850},       {0x15, Id::Cp437},
    {0x16, Id::Cp850},       {0x17, Id::Cp865}, {0x18, Id::Cp437},       {0x19, Id::Cp437},
    {0x1A, Id::Cp850},       {0x1B, Id::Cp437}, {0x1D, Id::Cp850},       {0x1F, Id::Cp852},
    {0x22, Id::Cp852},       {0x23, Id::Cp852}, {0x25, Id::Cp850},       {0x26, Id::Cp866},
    {0x37, Id::Cp850},       {0x40, Id::Cp852}, {0x57, Id::Windows1252}, {0x58, Id::Windows1252},
    {0x59, Id::Windows1252},
};

std::size_t indexOf(Id id) {
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        if (kPages[i].id == id) return i;
    }
    return 0;
}

std::optional<Id> pageOfMark(std::uint8_t mark) {
    for (const PageInfo& page : kPages) {
        if (page.mark == mark) return page.id;
    }
    for (const auto& [alias, id] : kAliases) {
        if (alias == mark) return id;
    }
    return std::nullopt;
}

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
    // Greek with tonos and dialytika.
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CA || c == 0x3CB) return c - 32;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x490 && c <= 0x4BF && (c & 1)) return c - 1;
    return c;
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
    const char32_t* table = kPages[indexOf(id)].table;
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
    static const std::vector<CodePage> pages = [] {
        std::vector<CodePage> all;
        for (const PageInfo& page : kPages) all.push_back(CodePage(page.id));
        return all;
    }();
    return pages[indexOf(id)];
}

const CodePage& CodePage::fromLanguageDriver(std::uint8_t mark) {
    return get(pageOfMark(mark).value_or(Id::Windows1252));
}

bool CodePage::knowsLanguageDriver(std::uint8_t mark) {
    return mark == 0 || pageOfMark(mark).has_value();
}

std::uint8_t CodePage::languageDriver() const {
    return kPages[indexOf(id_)].mark;
}

const char* CodePage::name() const {
    return kPages[indexOf(id_)].name;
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
