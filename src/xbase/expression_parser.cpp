#include "expression_parser.h"

#include <algorithm>
#include <vector>

#include "expression_functions.h"
#include "expression_lexer.h"
#include "expression_operators.h"
#include "expression_terms.h"

namespace xbase::expr {
namespace {

// Bounds on nesting keep both parsing and evaluation far from the stack limit,
// whatever the input.
constexpr int kMaxNesting = 100;
constexpr int kMaxTreeDepth = 200;

// A compiled part of the expression with what the parser needs to know about it.
struct Operand {
    NodePtr node;
    int depth = 1;
    bool readsRecord = false;
    bool readsSettings = false;
    bool literal = false;
};

class Parser {
public:
    Parser(std::vector<Token> tokens, const RecordLayout& layout, const CodePage& codePage)
        : tokens_(std::move(tokens)), layout_(layout), codePage_(codePage) {}

    ParsedExpression run() {
        if (peek().kind == TokenKind::End) throw ExpressionError("Empty expression", 1);
        Operand result = parseOr();
        if (peek().kind == TokenKind::RightParen) fail("Unbalanced ')'", peek());
        if (peek().kind != TokenKind::End) fail("Unexpected " + describe(peek()), peek());
        return {std::move(result.node), result.readsRecord};
    }

private:
    class NestingGuard {
    public:
        NestingGuard(Parser& parser, const Token& at) : parser_(parser) {
            if (++parser_.nesting_ > kMaxNesting) parser_.fail("Expression nested too deeply", at);
        }
        ~NestingGuard() { --parser_.nesting_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& parser_;
    };

    const Token& peek(std::size_t ahead = 0) const {
        return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
    }
    const Token& take() {
        const Token& token = peek();
        if (at_ < tokens_.size() - 1) ++at_;
        return token;
    }
    bool isWord(const Token& token, std::string_view word) const {
        return token.kind == TokenKind::Name && equalsIgnoreCase(token.lexeme, word);
    }

    [[noreturn]] void fail(const std::string& message, const Token& at) const {
        throw ExpressionError(message, at.position);
    }

    // Folds an operand that reads neither the record nor the settings. One
    // whose value is an error (1/0) stays as it is, to fail when evaluated:
    // it may sit in a branch that never is.
    Operand settle(Operand operand, std::size_t position) {
        if (!operand.readsRecord && !operand.readsSettings && !operand.literal) {
            try {
                operand.node = foldToLiteral(*operand.node);
                operand.depth = 1;
                operand.literal = true;
            } catch (const ExpressionError&) {
            }
        }
        if (operand.depth > kMaxTreeDepth) {
            throw ExpressionError("Expression too complex", position);
        }
        return operand;
    }

    Operand binary(BinaryOp op, Operand left, Operand right, const Token& at) {
        Operand result;
        result.depth = std::max(left.depth, right.depth) + 1;
        result.readsRecord = left.readsRecord || right.readsRecord;
        result.readsSettings =
            left.readsSettings || right.readsSettings || readsExactSetting(op, left.node->type());
        result.node = makeBinary(op, std::move(left.node), std::move(right.node), at.position);
        return settle(std::move(result), at.position);
    }

    Operand parseOr() {
        NestingGuard guard(*this, peek());
        Operand left = parseAnd();
        while (peek().kind == TokenKind::Or || isWord(peek(), "OR")) {
            const Token& op = take();
            left = binary(BinaryOp::Or, std::move(left), parseAnd(), op);
        }
        return left;
    }

    Operand parseAnd() {
        Operand left = parseNot();
        while (peek().kind == TokenKind::And || isWord(peek(), "AND")) {
            const Token& op = take();
            left = binary(BinaryOp::And, std::move(left), parseNot(), op);
        }
        return left;
    }

    Operand parseNot() {
        if (peek().kind != TokenKind::Not && !isWord(peek(), "NOT")) return parseComparison();
        const Token& op = take();
        NestingGuard guard(*this, op);
        Operand operand = parseNot();
        operand.node = makeNot(std::move(operand.node), op.position);
        operand.depth += 1;
        operand.literal = false;
        return settle(std::move(operand), op.position);
    }

    static bool comparisonOf(TokenKind kind, BinaryOp& op) {
        switch (kind) {
            case TokenKind::Equal:
                op = BinaryOp::Equal;
                return true;
            case TokenKind::ExactEqual:
                op = BinaryOp::ExactEqual;
                return true;
            case TokenKind::NotEqual:
                op = BinaryOp::NotEqual;
                return true;
            case TokenKind::Less:
                op = BinaryOp::Less;
                return true;
            case TokenKind::LessEqual:
                op = BinaryOp::LessEqual;
                return true;
            case TokenKind::Greater:
                op = BinaryOp::Greater;
                return true;
            case TokenKind::GreaterEqual:
                op = BinaryOp::GreaterEqual;
                return true;
            case TokenKind::Dollar:
                op = BinaryOp::Contains;
                return true;
            default:
                return false;
        }
    }

    Operand parseComparison() {
        Operand left = parseSum();
        BinaryOp op;
        while (comparisonOf(peek().kind, op)) {
            const Token& at = take();
            left = binary(op, std::move(left), parseSum(), at);
        }
        return left;
    }

    Operand parseSum() {
        Operand left = parseProduct();
        while (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus) {
            const Token& at = take();
            BinaryOp op = at.kind == TokenKind::Plus ? BinaryOp::Add : BinaryOp::Subtract;
            left = binary(op, std::move(left), parseProduct(), at);
        }
        return left;
    }

    Operand parseProduct() {
        Operand left = parseUnary();
        while (peek().kind == TokenKind::Star || peek().kind == TokenKind::Slash) {
            const Token& at = take();
            BinaryOp op = at.kind == TokenKind::Star ? BinaryOp::Multiply : BinaryOp::Divide;
            left = binary(op, std::move(left), parseUnary(), at);
        }
        return left;
    }

    Operand parseUnary() {
        if (peek().kind != TokenKind::Minus && peek().kind != TokenKind::Plus) {
            return parsePrimary();
        }
        const Token& op = take();
        NestingGuard guard(*this, op);
        Operand operand = parseUnary();
        if (op.kind == TokenKind::Plus) {
            if (operand.node->type() != ValueType::Numeric) {
                fail("Type mismatch: unary plus needs a numeric value", op);
            }
            return operand;
        }
        operand.node = makeNegate(std::move(operand.node), op.position);
        operand.depth += 1;
        operand.literal = false;
        return settle(std::move(operand), op.position);
    }

    Operand parsePrimary() {
        const Token& token = take();
        Operand result;
        result.literal = true;
        switch (token.kind) {
            case TokenKind::Number:
                result.node = makeNumberLiteral(token.number, token.position);
                return result;
            case TokenKind::Text:
                result.node = makeTextLiteral(token.text, token.position);
                return result;
            case TokenKind::True:
            case TokenKind::False:
                result.node = makeLogicalLiteral(token.kind == TokenKind::True, token.position);
                return result;
            case TokenKind::LeftParen:
                return parseParenthesised();
            case TokenKind::Name:
                if (peek().kind == TokenKind::LeftParen) return parseCall(token);
                return parseField(token);
            case TokenKind::End:
                fail("Expression ends too early", token);
            case TokenKind::RightParen:
                fail("Missing value before ')'", token);
            default:
                fail("Unexpected " + describe(token), token);
        }
    }

    Operand parseParenthesised() {
        Operand inner = parseOr();
        if (peek().kind != TokenKind::RightParen) {
            if (peek().kind == TokenKind::End) fail("Missing ')'", peek());
            fail("Expected ')' instead of " + describe(peek()), peek());
        }
        take();
        return inner;
    }

    Operand parseCall(const Token& name) {
        take();  // the opening parenthesis
        std::vector<NodePtr> args;
        Operand result;
        int depth = 0;
        if (peek().kind == TokenKind::RightParen) {
            take();
        } else {
            for (;;) {
                Operand arg = parseOr();
                depth = std::max(depth, arg.depth);
                result.readsRecord = result.readsRecord || arg.readsRecord;
                result.readsSettings = result.readsSettings || arg.readsSettings;
                args.push_back(std::move(arg.node));
                const Token& next = take();
                if (next.kind == TokenKind::RightParen) break;
                if (next.kind == TokenKind::Comma) continue;
                if (next.kind == TokenKind::End) fail("Missing ')'", next);
                fail("Expected ',' or ')' instead of " + describe(next), next);
            }
        }
        FunctionCall call =
            makeFunctionCall(name.lexeme, std::move(args), name.position, codePage_);
        result.node = std::move(call.node);
        result.readsRecord = result.readsRecord || call.readsRecord;
        result.depth = depth + 1;
        return settle(std::move(result), name.position);
    }

    Operand parseField(const Token& name) {
        std::optional<std::size_t> index = layout_.find(name.lexeme);
        if (!index) fail("Unknown field " + upperAscii(name.lexeme), name);
        Operand result;
        result.node = makeFieldReader(layout_[*index], name.position);
        result.readsRecord = true;
        return result;
    }

    std::vector<Token> tokens_;
    const RecordLayout& layout_;
    const CodePage& codePage_;
    std::size_t at_ = 0;
    int nesting_ = 0;
};

}  // namespace

ParsedExpression parseExpression(std::string_view utf8, const RecordLayout& layout,
                                 const CodePage& codePage) {
    return Parser(tokenize(utf8, codePage), layout, codePage).run();
}

}  // namespace xbase::expr
