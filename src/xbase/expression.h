#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "codepage.h"
#include "error.h"
#include "field.h"
#include "record_view.h"

namespace xbase {

enum class ValueType { Character, Numeric, Logical, Date };

// Settings that change how a compiled expression evaluates.
struct EvalSettings {
    // Off: a = b compares only the first LEN(b) characters of a.
    // On: trailing blanks are ignored and the whole values must match.
    bool exact = false;
};

// An xBase expression compiled against one record layout and code page.
// Copies share the same immutable program; evaluating is thread-safe.
class Expression {
public:
    // Throws ExpressionError with the 1-based character position on any syntax
    // or type error.
    static Expression compile(std::string_view utf8Text, const RecordLayout& layout,
                              const CodePage& codePage);

    ValueType type() const;
    const std::string& text() const;

    // Each throws ExpressionError when the expression has another type.
    bool evaluateLogical(const RecordView& rec, const EvalSettings& settings = {}) const;
    double evaluateNumber(const RecordView& rec, const EvalSettings& settings = {}) const;
    // A date's Julian day number; 0 for the empty date.
    std::int32_t evaluateDay(const RecordView& rec, const EvalSettings& settings = {}) const;
    // Any type as text in the table's code page: dates "yyyymmdd" (blanks when
    // empty), logicals "T"/"F", numbers in their shortest decimal form.
    std::string evaluateString(const RecordView& rec, const EvalSettings& settings = {}) const;
    // Key text that sorts as the values do: character values as
    // evaluateString, logicals "T"/"F", dates "yyyymmdd". Numbers are refused
    // with ExpressionError. (Tags key numbers and dates as KeyBuilder does.)
    std::string evaluateKey(const RecordView& rec) const;

    struct Program;

private:
    explicit Expression(std::shared_ptr<const Program> program);

    std::shared_ptr<const Program> program_;
};

}  // namespace xbase
