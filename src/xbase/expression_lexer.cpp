#include "expression_lexer.h"

#include <algorithm>
#include <charconv>

#include "error.h"
#include "field.h"

namespace xbase::expr {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Length of the UTF-8 sequence a lead byte announces (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

class Lexer {
public:
    Lexer(std::string_view source, const CodePage& codePage)
        : source_(source), codePage_(codePage) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            while (at_ < source_.size() && isBlank(source_[at_])) ++at_;
            tokens.push_back(next());
            if (tokens.back().kind == TokenKind::End) return tokens;
        }
    }

private:
    Token next() {
        if (at_ >= source_.size()) return make(TokenKind::End, at_);
        char c = source_[at_];
        if (c == '"' || c == '\'' || c == '[') return text();
        if (isDigit(c) || (c == '.' && isDigit(peek(1)))) return number();
        if (c == '.') return dotWord();
        if (isLetter(c)) return name();
        return symbol();
    }

    char peek(std::size_t ahead) const {
        return at_ + ahead < source_.size() ? source_[at_ + ahead] : '\0';
    }

    Token make(TokenKind kind, std::size_t start) {
        Token token;
        token.kind = kind;
        token.position = positionOf(start);
        token.lexeme = source_.substr(start, at_ - start);
        return token;
    }

    Token text() {
        std::size_t start = at_;
        // "text", 'text' or [text]: each may hold the other delimiters.
        const char open = source_[at_++];
        std::size_t close = source_.find(open == '[' ? ']' : open, at_);
        if (close == std::string_view::npos) fail("Unterminated text literal", start);
        std::string bytes;
        std::string one;
        while (at_ < close) {
            std::size_t length = std::min(sequenceLength(source_[at_]), close - at_);
            char32_t bad = 0;
            if (!codePage_.fromUtf8(source_.substr(at_, length), one, &bad)) {
                std::string what = bad == U'\uFFFD'
                                       ? "Invalid UTF-8 text"
                                       : "The character " + utf8Of(bad) +
                                             " does not exist in code page " + codePage_.name();
                fail(what, at_);
            }
            bytes += one;
            at_ += length;
        }
        ++at_;
        Token token = make(TokenKind::Text, start);
        token.text = std::move(bytes);
        return token;
    }

    Token number() {
        std::size_t start = at_;
        while (isDigit(peek(0))) ++at_;
        // "1.and." is the number 1 followed by .and.
        if (peek(0) == '.' && !isLetter(peek(1))) {
            ++at_;
            while (isDigit(peek(0))) ++at_;
        }
        Token token = make(TokenKind::Number, start);
        auto result =
            std::from_chars(token.lexeme.data(), token.lexeme.data() + token.lexeme.size(),
                            token.number, std::chars_format::fixed);
        if (result.ec != std::errc() || result.ptr != token.lexeme.data() + token.lexeme.size()) {
            fail("Number out of range", start);
        }
        return token;
    }

    Token dotWord() {
        std::size_t start = at_++;
        while (isLetter(peek(0))) ++at_;
        if (peek(0) != '.') fail("Unexpected '.'", start);
        std::string word = upperAscii(source_.substr(start + 1, at_ - start - 1));
        ++at_;
        if (word == "AND") return make(TokenKind::And, start);
        if (word == "OR") return make(TokenKind::Or, start);
        if (word == "NOT") return make(TokenKind::Not, start);
        if (word == "T" || word == "Y") return make(TokenKind::True, start);
        if (word == "F" || word == "N") return make(TokenKind::False, start);
        fail("Unknown operator ." + word + ".", start);
    }

    Token name() {
        std::size_t start = at_;
        while (isLetter(peek(0)) || isDigit(peek(0))) ++at_;
        return make(TokenKind::Name, start);
    }

    Token symbol() {
        std::size_t start = at_;
        char c = source_[at_++];
        auto twoChar = [&](char second, TokenKind pair, TokenKind single) {
            if (peek(0) != second) return make(single, start);
            ++at_;
            return make(pair, start);
        };
        switch (c) {
            case '(':
                return make(TokenKind::LeftParen, start);
            case ')':
                return make(TokenKind::RightParen, start);
            case ',':
                return make(TokenKind::Comma, start);
            case '+':
                return make(TokenKind::Plus, start);
            case '-':
                return make(TokenKind::Minus, start);
            case '*':
                return make(TokenKind::Star, start);
            case '/':
                return make(TokenKind::Slash, start);
            case '$':
                return make(TokenKind::Dollar, start);
            case '#':
                return make(TokenKind::NotEqual, start);
            case '=':
                return twoChar('=', TokenKind::ExactEqual, TokenKind::Equal);
            case '!':
                return twoChar('=', TokenKind::NotEqual, TokenKind::Not);
            case '>':
                return twoChar('=', TokenKind::GreaterEqual, TokenKind::Greater);
            case '<':
                if (peek(0) == '>') {
                    ++at_;
                    return make(TokenKind::NotEqual, start);
                }
                return twoChar('=', TokenKind::LessEqual, TokenKind::Less);
            default:
                break;
        }
        if (c >= 0x20 && c < 0x7F) fail(std::string("Unexpected character '") + c + "'", start);
        fail("Unexpected character", start);
    }

    // Character positions count UTF-8 sequences; tokens arrive in order, so
    // the count continues from the previous call.
    std::size_t positionOf(std::size_t offset) {
        if (offset < countedTo_) {
            countedTo_ = 0;
            position_ = 1;
        }
        for (; countedTo_ < offset && countedTo_ < source_.size(); ++countedTo_) {
            if ((static_cast<unsigned char>(source_[countedTo_]) & 0xC0) != 0x80) ++position_;
        }
        return position_ + (offset > source_.size() ? offset - source_.size() : 0);
    }

    [[noreturn]] void fail(const std::string& message, std::size_t offset) {
        throw ExpressionError(message, positionOf(offset));
    }

    std::string_view source_;
    const CodePage& codePage_;
    std::size_t at_ = 0;
    std::size_t countedTo_ = 0;
    std::size_t position_ = 1;
};

}  // namespace

std::vector<Token> tokenize(std::string_view utf8, const CodePage& codePage) {
    return Lexer(utf8, codePage).run();
}

std::string describe(const Token& token) {
    if (token.kind == TokenKind::End) return "end of expression";
    std::size_t shownLength = std::min<std::size_t>(token.lexeme.size(), 20);
    // Never cut a UTF-8 sequence in half.
    while (shownLength < token.lexeme.size() &&
           (static_cast<unsigned char>(token.lexeme[shownLength]) & 0xC0) == 0x80) {
        --shownLength;
    }
    std::string shown(token.lexeme.substr(0, shownLength));
    if (shownLength < token.lexeme.size()) shown += "...";
    return "'" + shown + "'";
}

}  // namespace xbase::expr
