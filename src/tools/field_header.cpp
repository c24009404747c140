#include "field_header.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "xbase/error.h"

namespace vm::tools {

namespace {

[[noreturn]] void badColumn(std::size_t column, const std::string& text, const std::string& why) {
    throw xbase::Error(xbase::Error::Kind::Format,
                       "line 1, column " + std::to_string(column) + " \"" + text + "\": " + why);
}

std::vector<std::string> splitColons(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isValidName(std::string_view name) {
    if (name.empty() || name.size() > 10 || !isAsciiLetter(name[0])) return false;
    for (char c : name) {
        if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

// A whole non-negative decimal number, or -1.
int parseCount(std::string_view text) {
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < 0) {
        return -1;
    }
    return value;
}

class ColumnParser {
public:
    ColumnParser(std::size_t column, const std::string& text)
        : column_(column), text_(text), parts_(splitColons(text)) {}

    xbase::FieldDeclaration parse() {
        if (parts_.size() < 2 || parts_.size() > 4) fail("expected NAME:TYPE:WIDTH[:DECIMALS]");
        xbase::FieldDeclaration declared;
        if (!isValidName(parts_[0])) fail("not a valid field name");
        declared.name = xbase::upperAscii(parts_[0]);
        if (parts_[1].size() != 1) fail("the type is one letter: C, N, L or D");
        switch (parts_[1][0]) {
            case 'C':
            case 'c':
                declared.type = xbase::FieldType::Character;
                declared.width = width(1, 254);
                noDecimals();
                break;
            case 'N':
            case 'n':
                declared.type = xbase::FieldType::Numeric;
                declared.width = width(1, 20);
                declared.decimals = decimals(declared.width);
                break;
            case 'L':
            case 'l':
                declared.type = xbase::FieldType::Logical;
                declared.width = fixedWidth(1);
                noDecimals();
                break;
            case 'D':
            case 'd':
                declared.type = xbase::FieldType::Date;
                declared.width = fixedWidth(8);
                noDecimals();
                break;
            default:
                fail("the type is one letter: C, N, L or D");
        }
        return declared;
    }

private:
    [[noreturn]] void fail(const std::string& why) const { badColumn(column_, text_, why); }

    int width(int low, int high) const {
        if (parts_.size() < 3) fail("the width is missing");
        int w = parseCount(parts_[2]);
        if (w < low || w > high) {
            fail("the width must be " + std::to_string(low) + " to " + std::to_string(high));
        }
        return w;
    }

    int fixedWidth(int only) const {
        if (parts_.size() >= 3 && parseCount(parts_[2]) != only) {
            fail("the width of this type is " + std::to_string(only));
        }
        return only;
    }

    int decimals(int fieldWidth) const {
        if (parts_.size() < 4) return 0;
        int d = parseCount(parts_[3]);
        if (d < 0 || (d > 0 && d > fieldWidth - 2)) {
            fail("the decimals must be 0 to " + std::to_string(std::max(0, fieldWidth - 2)));
        }
        return d;
    }

    void noDecimals() const {
        if (parts_.size() == 4) fail("only numeric fields have decimals");
    }

    std::size_t column_;
    const std::string& text_;
    std::vector<std::string> parts_;
};

}  // namespace

std::vector<xbase::FieldDeclaration> parseFieldHeader(const std::vector<std::string>& columns) {
    if (columns.empty() || (columns.size() == 1 && columns[0].empty())) {
        throw xbase::Error(xbase::Error::Kind::Format, "line 1: no fields are declared");
    }
    if (columns.size() > 255) {
        throw xbase::Error(xbase::Error::Kind::Format, "line 1: a table holds at most 255 fields");
    }
    std::vector<xbase::FieldDeclaration> fields;
    std::set<std::string> names;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        xbase::FieldDeclaration declared = ColumnParser(i + 1, columns[i]).parse();
        if (!names.insert(declared.name).second) {
            badColumn(i + 1, columns[i], "the field " + declared.name + " is declared twice");
        }
        fields.push_back(declared);
    }
    return fields;
}

}  // namespace vm::tools
