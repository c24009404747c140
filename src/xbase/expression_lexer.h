#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"

namespace xbase::expr {

enum class TokenKind {
    End,
    Name,  // field, function, or one of the words AND, OR, NOT
    Text,  // a quoted literal, already in the table's code page
    Number,
    True,   // .T. .Y.
    False,  // .F. .N.
    And,    // .AND.
    Or,     // .OR.
    Not,    // .NOT. !
    LeftParen,
    RightParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Equal,       // =
    ExactEqual,  // ==
    NotEqual,    // <> # !=
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Dollar,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::size_t position = 0;  // 1-based character position in the source
    std::string_view lexeme;   // the source text of the token
    std::string text;          // Text: the literal's bytes in the code page
    double number = 0;         // Number: its value
};

// Splits UTF-8 expression text into tokens; the last one is always End.
// Throws ExpressionError for characters that start no token, unterminated
// literals and literal characters the code page cannot hold.
std::vector<Token> tokenize(std::string_view utf8, const CodePage& codePage);

// A short quotable form of a token for messages.
std::string describe(const Token& token);

}  // namespace xbase::expr
