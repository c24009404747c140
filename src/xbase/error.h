#pragma once

#include <stdexcept>
#include <string>

namespace xbase {

// The one exception type the engine throws. Its message is written for the
// user; the kind lets callers react without parsing text.
class Error : public std::runtime_error {
public:
    enum class Kind {
        Io,          // the operating system refused a read, write, open or rename
        Locked,      // the file is open elsewhere
        Format,      // the file is not a table (or memo) we can read
        Encoding,    // a character the table's code page cannot hold
        Field,       // no such field, or a value that does not fit the field's type
        Expression,  // an expression that does not compile or evaluate
        State,       // an operation that needs a current record or an open table
    };

    Error(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// A syntax or type error in an expression, with the 1-based character position
// at which it was found.
class ExpressionError : public Error {
public:
    ExpressionError(const std::string& message, std::size_t position)
        : Error(Kind::Expression, message + " at position " + std::to_string(position)),
          position_(position) {}

    std::size_t position() const noexcept { return position_; }

private:
    std::size_t position_;
};

}  // namespace xbase
