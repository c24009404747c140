#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {
class CodePage;
}

namespace vm {

// The form in which the similar check compares a name, street or ZIP code:
// letters and digits only, upper case, so "O'Neil", "ONeil" and "o neil"
// agree. Bytes are the code page's.
std::string comparedName(std::string_view value, const xbase::CodePage& cp);

// A street line in compared form, its words kept apart by one blank
// ("12 Elm St." and "12  ELM ST" agree, "1 2Elm St" does not).
std::string comparedStreet(std::string_view value, const xbase::CodePage& cp);

// A ZIP code in compared form; a ZIP+4 ("12345-6789") counts as its first
// five digits, so it meets the plain five-digit code.
std::string comparedZip(std::string_view value, const xbase::CodePage& cp);

// True when b is a with exactly one letter inserted, removed or replaced.
bool oneEditApart(std::string_view a, std::string_view b);

// A 64-bit hash of several parts, a part ending where the next begins (so
// "Ann"+"Elee" and "Anne"+"Lee" hash apart).
class PartsHash {
public:
    PartsHash& add(std::string_view part);
    PartsHash& add(std::string_view part, std::size_t skip);  // part without its byte `skip`
    std::uint64_t value() const;

private:
    void byte(unsigned char c);
    std::uint64_t state_ = 0xcbf29ce484222325ull;
};

}  // namespace vm
