/*
 * Turns names, streets and ZIP codes into the compared forms the similar check groups on, tests
 * whether two forms are one edit apart, and hashes several forms into one 64-bit key. The compared
 * forms keep only letters and digits, upper-cased through the code page. PartsHash feeds each
 * part's bytes followed by a separator byte, so where one part ends changes the key.
 */
#include "maintenance/duplicates/dup_names.h"

#include "xbase/codepage.h"

namespace vm {

namespace {

bool isLetterOrDigit(unsigned char c, const xbase::CodePage& cp) {
    // Below 0x80 only ASCII digits and letters count (c | 0x20 folds upper case to lower); above
    // it a byte is a letter when the code page gives it distinct upper and lower forms, so
    // accented letters count while symbols do not.
    if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    return cp.upper(c) != cp.lower(c);
}

}  // namespace

std::string comparedName(std::string_view value, const xbase::CodePage& cp) {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (isLetterOrDigit(c, cp)) out += static_cast<char>(cp.upper(c));
    }
    return out;
}

std::string comparedStreet(std::string_view value, const xbase::CodePage& cp) {
    std::string out;
    out.reserve(value.size());
    bool gap = false;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == ' ' || ch == '\t') {
            // A blank only sets gap, and only once something has been output, so leading and
            // repeated blanks add nothing and trailing ones never emit: "  12  Elm St." gives "12
            // ELM ST".
            gap = !out.empty();
        } else if (isLetterOrDigit(c, cp)) {
            if (gap) out += ' ';
            gap = false;
            out += static_cast<char>(cp.upper(c));
        }
    }
    return out;
}

std::string comparedZip(std::string_view value, const xbase::CodePage& cp) {
    std::string zip = comparedName(value, cp);
    const bool digits = zip.find_first_not_of("0123456789") == std::string::npos;
    // Nine digits is a ZIP+4 whose dash was dropped: "12345-6789" becomes "123456789", then
    // "12345".
    if (digits && zip.size() == 9) zip.resize(5);
    return zip;
}

bool oneEditApart(std::string_view a, std::string_view b) {
    // From here on a is the shorter.
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() == b.size()) {
        // Same length: the first mismatch at i is the replaced letter and the rest must match;
        // equal strings reach i == a.size() and give false.
        return i < a.size() && a.substr(i + 1) == b.substr(i + 1);
    }
    // b is one longer: skipping b[i] must give a, e.g. "SMTH" and "SMITH" first differ at i = 2,
    // and "TH" matches "TH".
    return a.substr(i) == b.substr(i + 1);
}

void PartsHash::byte(unsigned char c) {
    state_ ^= c;
    state_ *= 0x100000001b3ull;
}

PartsHash& PartsHash::add(std::string_view part) {
    for (const char c : part) byte(static_cast<unsigned char>(c));
    byte(0x1f);  // never part of a compared form
    return *this;
}

PartsHash& PartsHash::add(std::string_view part, std::size_t skip) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        // Leaving out one byte lets a name meet its shorter spelling: "SMITH" with skip 2 hashes
        // exactly like "SMTH" added whole.
        if (i != skip) byte(static_cast<unsigned char>(part[i]));
    }
    byte(0x1f);
    return *this;
}

std::uint64_t PartsHash::value() const {
    // A finishing mix, so the high bits (which the grouping keeps) depend
    // on every byte.
    std::uint64_t z = state_;
    // Xor-shift and multiply rounds spread each input bit over the whole word.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace vm
