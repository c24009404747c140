#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "expression.h"
#include "field.h"
#include "record_view.h"

namespace xbase {

// Turns a tag's key expression into fixed-length key bytes for a record:
// character and logical values as their text, numbers and dates as eight
// bytes that compare in numeric order (number_key.h). The shapes index keys
// usually take (a field, UPPER of fields joined with + or -, DELETED(), a
// logical field or its negation) are built straight from the record bytes;
// anything else goes through the expression evaluator.
class KeyBuilder {
public:
    KeyBuilder(const std::string& expression, const RecordLayout& layout, const CodePage& codePage);

    int keyLength() const { return keyLength_; }
    const std::string& expression() const { return expression_.text(); }
    bool isLogical() const { return expression_.type() == ValueType::Logical; }
    // Numeric and date keys: eight bytes in numeric order, not text.
    bool isNumberLike() const {
        return expression_.type() == ValueType::Numeric || expression_.type() == ValueType::Date;
    }
    // The byte that pads keys at their end, which index files do not record.
    char trailByte() const { return isNumberLike() ? '\0' : ' '; }
    // The key a seek or scope text stands for: UTF-8 text for a character
    // key, "T"/"F" for a logical one, a number ("-12.5") or a date
    // ("yyyymmdd") for the others. None when the text cannot be such a key.
    std::optional<std::string> keyForText(std::string_view text) const;
    // Whether keys are built straight from the record bytes.
    bool isDirect() const { return shape_ != Shape::General; }
    // Writes keyLength() bytes.
    void build(const RecordView& record, char* out) const;
    std::string build(const RecordView& record) const;

private:
    struct Part {
        const Field* field = nullptr;
        bool upper = false;
    };
    enum class Shape {
        General,
        Concat,
        MinusPair,
        Deleted,
        LogicalField,
        NotLogicalField,
        NumericField,  // a numeric field held as text (N, F)
        DateField,
    };

    void recognise(const RecordLayout& layout);
    void recogniseNumberLike(const RecordLayout& layout);
    bool parseConcat(const std::string& text, const RecordLayout& layout);
    void copyPart(const Part& part, const char* record, char* out) const;
    void evaluate(const RecordView& record, char* out) const;

    Expression expression_;
    const CodePage* codePage_;
    // The code page upper-cases plain ASCII as ASCII does, so eight such
    // bytes can be converted at once.
    bool asciiUpper_ = false;
    int keyLength_ = 0;
    Shape shape_ = Shape::General;
    std::vector<Part> parts_;
};

}  // namespace xbase
