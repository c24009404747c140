#include "index_key.h"

#include <cstdint>
#include <cstring>

#include "expression_values.h"
#include "number_key.h"

namespace xbase {
namespace {

std::string normalised(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return out;
}

// Splits on a separator that is not inside parentheses.
std::vector<std::string> splitTopLevel(const std::string& text, char separator) {
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == separator && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

bool upperCasesAsciiPlainly(const unsigned char* upper) {
    for (int c = 0; c < 0x80; ++c) {
        const int expected = (c >= 'a' && c <= 'z') ? c - 32 : c;
        if (upper[c] != expected) return false;
    }
    return true;
}

// Upper-cases a word of eight ASCII bytes: each lower-case letter loses its
// 0x20 bit. No byte carries into the next because every byte is below 0x80.
std::uint64_t upperAsciiWord(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t atLeastA = x + ones * (0x80 - 'a');
    const std::uint64_t aboveZ = x + ones * (0x80 - 'z' - 1);
    const std::uint64_t lower = atLeastA & ~aboveZ & (ones * 0x80);
    return x ^ (lower >> 2);
}

bool isTrue(char c) {
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

}  // namespace

KeyBuilder::KeyBuilder(const std::string& expression, const RecordLayout& layout,
                       const CodePage& codePage)
    : expression_(Expression::compile(expression, layout, codePage)),
      codePage_(&codePage),
      asciiUpper_(upperCasesAsciiPlainly(codePage.upperTable())) {
    if (isNumberLike()) {
        keyLength_ = number_key::kLength;
        recogniseNumberLike(layout);
        return;
    }
    std::string blank(static_cast<std::size_t>(layout.recordLength()), ' ');
    RecordView view{blank.data(), 1, nullptr};
    keyLength_ = static_cast<int>(expression_.evaluateKey(view).size());
    if (keyLength_ < 1 || keyLength_ > 240) {
        throw ExpressionError("An index key must be 1 to 240 characters long", 1);
    }
    recognise(layout);
}

void KeyBuilder::recognise(const RecordLayout& layout) {
    const std::string text = normalised(expression_.text());
    auto logicalField = [&](const std::string& name) -> const Field* {
        auto i = layout.find(name);
        if (!i || layout[*i].type != FieldType::Logical) return nullptr;
        return &layout[*i];
    };
    if (text == "DELETED()") {
        shape_ = Shape::Deleted;
    } else if (const Field* f = logicalField(text)) {
        shape_ = Shape::LogicalField;
        parts_ = {{f, false}};
    } else if (text.size() > 1 && text[0] == '!' && logicalField(text.substr(1))) {
        shape_ = Shape::NotLogicalField;
        parts_ = {{logicalField(text.substr(1)), false}};
    } else if (!parseConcat(text, layout)) {
        shape_ = Shape::General;
        parts_.clear();
    }
    // The fast shapes must give the evaluator's length; otherwise stay general.
    if (shape_ == Shape::Concat || shape_ == Shape::MinusPair) {
        int total = 0;
        for (const Part& p : parts_) total += p.field->width;
        if (total != keyLength_) {
            shape_ = Shape::General;
            parts_.clear();
        }
    }
}

void KeyBuilder::recogniseNumberLike(const RecordLayout& layout) {
    const auto i = layout.find(normalised(expression_.text()));
    if (!i) return;
    const Field& f = layout[*i];
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        shape_ = Shape::NumericField;
        parts_ = {{&f, false}};
    } else if (f.type == FieldType::Date) {
        shape_ = Shape::DateField;
        parts_ = {{&f, false}};
    }
}

bool KeyBuilder::parseConcat(const std::string& text, const RecordLayout& layout) {
    auto characterField = [&](const std::string& name) -> const Field* {
        auto i = layout.find(name);
        if (!i || layout[*i].type != FieldType::Character) return nullptr;
        return &layout[*i];
    };
    // UPPER( ... ) where the closing parenthesis is the one that ends the text.
    auto unwrapUpper = [](const std::string& s, std::string& inner) {
        if (s.size() <= 7 || s.compare(0, 6, "UPPER(") != 0 || s.back() != ')') return false;
        int depth = 0;
        for (std::size_t i = 5; i + 1 < s.size(); ++i) {
            if (s[i] == '(') ++depth;
            if (s[i] == ')' && --depth == 0) return false;
        }
        inner = s.substr(6, s.size() - 7);
        return true;
    };
    // UPPER(A-B) or A-B: the two-field minus join.
    std::string inner;
    bool upper = unwrapUpper(text, inner);
    const std::string& body = upper ? inner : text;
    auto minus = splitTopLevel(body, '-');
    if (minus.size() == 2) {
        const Field* a = characterField(minus[0]);
        const Field* b = characterField(minus[1]);
        if (!a || !b) return false;
        shape_ = Shape::MinusPair;
        parts_ = {{a, upper}, {b, upper}};
        return true;
    }
    if (minus.size() > 2) return false;
    // A+B+..., each term a field or UPPER of fields joined with +.
    std::vector<Part> parts;
    for (const std::string& term : splitTopLevel(text, '+')) {
        std::string termInner;
        bool termUpper = unwrapUpper(term, termInner);
        const std::string& fields = termUpper ? termInner : term;
        for (const std::string& name : splitTopLevel(fields, '+')) {
            const Field* f = characterField(name);
            if (!f) return false;
            parts.push_back({f, termUpper});
        }
    }
    shape_ = Shape::Concat;
    parts_ = std::move(parts);
    return true;
}

void KeyBuilder::copyPart(const Part& part, const char* record, char* out) const {
    const char* src = record + part.field->offset;
    if (!part.upper) {
        std::memcpy(out, src, static_cast<std::size_t>(part.field->width));
        return;
    }
    const unsigned char* upper = codePage_->upperTable();
    const auto* in = reinterpret_cast<const unsigned char*>(src);
    const int width = part.field->width;
    int i = 0;
    if (asciiUpper_) {
        for (; i + 8 <= width; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, src + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                word = upperAsciiWord(word);
                std::memcpy(out + i, &word, 8);
            } else {
                for (int j = i; j < i + 8; ++j) out[j] = static_cast<char>(upper[in[j]]);
            }
        }
    }
    for (; i < width; ++i) out[i] = static_cast<char>(upper[in[i]]);
}

void KeyBuilder::build(const RecordView& record, char* out) const {
    const char* data = record.data;
    switch (shape_) {
        case Shape::Deleted:
            out[0] = data[0] == '*' ? 'T' : 'F';
            return;
        case Shape::LogicalField:
            out[0] = isTrue(data[parts_[0].field->offset]) ? 'T' : 'F';
            return;
        case Shape::NotLogicalField:
            out[0] = isTrue(data[parts_[0].field->offset]) ? 'F' : 'T';
            return;
        case Shape::Concat:
            for (const Part& p : parts_) {
                copyPart(p, data, out);
                out += p.field->width;
            }
            return;
        case Shape::MinusPair: {
            // The first value's trailing blanks move to the end.
            const Part& a = parts_[0];
            const Part& b = parts_[1];
            int used = a.field->width;
            const char* src = data + a.field->offset;
            while (used > 0 && src[used - 1] == ' ') --used;
            copyPart(a, data, out);
            copyPart(b, data, out + used);
            std::memset(out + used + b.field->width, ' ',
                        static_cast<std::size_t>(a.field->width - used));
            return;
        }
        case Shape::NumericField: {
            const Field& f = *parts_[0].field;
            number_key::fromNumber(
                expr::parseFieldNumber(std::string_view(data + f.offset, std::size_t(f.width))),
                out);
            return;
        }
        case Shape::DateField: {
            const Field& f = *parts_[0].field;
            number_key::fromDay(
                expr::dayFromText(std::string_view(data + f.offset, std::size_t(f.width))), out);
            return;
        }
        case Shape::General:
            break;
    }
    evaluate(record, out);
}

void KeyBuilder::evaluate(const RecordView& record, char* out) const {
    switch (expression_.type()) {
        case ValueType::Numeric:
            number_key::fromNumber(expression_.evaluateNumber(record), out);
            return;
        case ValueType::Date:
            number_key::fromDay(expression_.evaluateDay(record), out);
            return;
        case ValueType::Character:
        case ValueType::Logical:
            break;
    }
    std::string key = expression_.evaluateKey(record);
    key.resize(static_cast<std::size_t>(keyLength_), ' ');
    std::memcpy(out, key.data(), key.size());
}

std::optional<std::string> KeyBuilder::keyForText(std::string_view text) const {
    switch (expression_.type()) {
        case ValueType::Numeric:
            return number_key::fromNumberText(text);
        case ValueType::Date:
            return number_key::fromDateText(text);
        case ValueType::Logical:
            return std::string(text);
        case ValueType::Character:
            break;
    }
    std::string bytes;
    if (!codePage_->fromUtf8(text, bytes)) return std::nullopt;
    return bytes;
}

std::string KeyBuilder::build(const RecordView& record) const {
    std::string key(static_cast<std::size_t>(keyLength_), ' ');
    build(record, key.data());
    return key;
}

}  // namespace xbase
