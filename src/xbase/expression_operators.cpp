#include "expression_operators.h"

#include <algorithm>

#include "expression_shortcuts.h"

namespace xbase::expr {
namespace {

class BinaryNode : public Node {
public:
    BinaryNode(ValueType type, NodePtr left, NodePtr right)
        : Node(type, left->position()), left_(std::move(left)), right_(std::move(right)) {}

protected:
    NodePtr left_;
    NodePtr right_;
};

class Arithmetic : public BinaryNode {
public:
    Arithmetic(BinaryOp op, NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Numeric, std::move(left), std::move(right)), op_(op) {}

    double number(EvalContext& ctx) const override {
        double a = left_->number(ctx);
        double b = right_->number(ctx);
        switch (op_) {
            case BinaryOp::Add:
                return a + b;
            case BinaryOp::Subtract:
                return a - b;
            default:
                return a * b;
        }
    }

private:
    BinaryOp op_;
};

// Division by zero is an error of the evaluation, as in xBase, not an
// infinity that every comparison would then take as a value.
class Division : public BinaryNode {
public:
    Division(NodePtr left, NodePtr right, std::size_t operatorPosition)
        : BinaryNode(ValueType::Numeric, std::move(left), std::move(right)),
          operatorPosition_(operatorPosition) {}

    double number(EvalContext& ctx) const override {
        double a = left_->number(ctx);
        double b = right_->number(ctx);
        if (b == 0) throw ExpressionError("Division by zero", operatorPosition_);
        return a / b;
    }

private:
    std::size_t operatorPosition_;
};

// Both values one after the other in scratch space. std::copy rather than
// memcpy: an empty view may carry a null pointer.
std::string_view concatenate(std::string_view a, std::string_view b, EvalContext& ctx) {
    if (a.empty() || b.empty()) return a.empty() ? b : a;
    char* out = ctx.scratch.allocate(a.size() + b.size());
    std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), out));
    return {out, a.size() + b.size()};
}

class Concatenation : public BinaryNode {
public:
    Concatenation(NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Character, std::move(left), std::move(right)) {}

    std::string_view text(EvalContext& ctx) const override {
        std::string_view a = left_->text(ctx);
        return concatenate(a, right_->text(ctx), ctx);
    }
};

// "AB  " - "CD" = "ABCD  ": the first value's trailing blanks move to the end,
// so keys built from padded fields sort by their words.
class JoinMovingBlanks : public BinaryNode {
public:
    JoinMovingBlanks(NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Character, std::move(left), std::move(right)) {}

    std::string_view text(EvalContext& ctx) const override {
        std::string_view a = left_->text(ctx);
        std::string_view b = right_->text(ctx);
        std::string_view word = trimRight(a);
        std::size_t blanks = a.size() - word.size();
        if (blanks == 0 || b.empty()) return concatenate(a, b, ctx);
        char* out = ctx.scratch.allocate(a.size() + b.size());
        char* end = std::copy(b.begin(), b.end(), std::copy(word.begin(), word.end(), out));
        std::fill_n(end, blanks, ' ');
        return {out, a.size() + b.size()};
    }
};

class DateShift : public Node {
public:
    DateShift(NodePtr date, NodePtr days, bool backwards, std::size_t position)
        : Node(ValueType::Date, position),
          date_(std::move(date)),
          days_(std::move(days)),
          backwards_(backwards) {}

    DayNumber date(EvalContext& ctx) const override {
        DayNumber day = date_->date(ctx);
        double days = days_->number(ctx);
        return addDays(day, backwards_ ? -days : days);
    }

private:
    NodePtr date_;
    NodePtr days_;
    bool backwards_;
};

// Days between two dates; 0 when either is empty.
class DateDifference : public BinaryNode {
public:
    DateDifference(NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Numeric, std::move(left), std::move(right)) {}

    double number(EvalContext& ctx) const override {
        DayNumber a = left_->date(ctx);
        DayNumber b = right_->date(ctx);
        if (a == kEmptyDate || b == kEmptyDate) return 0;
        return static_cast<double>(a) - static_cast<double>(b);
    }
};

template <class T>
bool ordered(BinaryOp op, T a, T b) {
    switch (op) {
        case BinaryOp::Less:
            return a < b;
        case BinaryOp::LessEqual:
            return a <= b;
        case BinaryOp::Greater:
            return a > b;
        case BinaryOp::GreaterEqual:
            return a >= b;
        case BinaryOp::NotEqual:
            return a != b;
        default:
            return a == b;
    }
}

class TextComparison : public BinaryNode {
public:
    TextComparison(BinaryOp op, NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Logical, std::move(left), std::move(right)), op_(op) {}

    bool logical(EvalContext& ctx) const override {
        MappedText a = left_->mappedText(ctx);
        MappedText b = right_->mappedText(ctx);
        switch (op_) {
            case BinaryOp::Equal:
                return equalText(a, b, ctx.exact);
            case BinaryOp::ExactEqual:
                return equalText(a, b, true);
            case BinaryOp::NotEqual:
                return !equalText(a, b, ctx.exact);
            default:
                return ordered(op_, compareText(a, b), 0);
        }
    }

private:
    BinaryOp op_;
};

class NumberComparison : public BinaryNode {
public:
    NumberComparison(BinaryOp op, NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Logical, std::move(left), std::move(right)), op_(op) {}
    bool logical(EvalContext& ctx) const override {
        return ordered(op_, left_->number(ctx), right_->number(ctx));
    }

private:
    BinaryOp op_;
};

// The empty date is day 0 and so sorts before every date.
class DateComparison : public BinaryNode {
public:
    DateComparison(BinaryOp op, NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Logical, std::move(left), std::move(right)), op_(op) {}
    bool logical(EvalContext& ctx) const override {
        return ordered(op_, left_->date(ctx), right_->date(ctx));
    }

private:
    BinaryOp op_;
};

// .F. sorts before .T.
class LogicalComparison : public BinaryNode {
public:
    LogicalComparison(BinaryOp op, NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Logical, std::move(left), std::move(right)), op_(op) {}
    bool logical(EvalContext& ctx) const override {
        return ordered(op_, static_cast<int>(left_->logical(ctx)),
                       static_cast<int>(right_->logical(ctx)));
    }

private:
    BinaryOp op_;
};

class Contains : public BinaryNode {
public:
    Contains(NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Logical, std::move(left), std::move(right)) {}
    bool logical(EvalContext& ctx) const override {
        MappedText needle = left_->mappedText(ctx);
        return containsText(needle, right_->mappedText(ctx));
    }
};

class And : public BinaryNode {
public:
    And(NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Logical, std::move(left), std::move(right)) {}
    bool logical(EvalContext& ctx) const override {
        return left_->logical(ctx) && right_->logical(ctx);
    }
};

class Or : public BinaryNode {
public:
    Or(NodePtr left, NodePtr right)
        : BinaryNode(ValueType::Logical, std::move(left), std::move(right)) {}
    bool logical(EvalContext& ctx) const override {
        return left_->logical(ctx) || right_->logical(ctx);
    }
};

class Not : public Node {
public:
    Not(NodePtr operand, std::size_t position)
        : Node(ValueType::Logical, position), operand_(std::move(operand)) {}
    bool logical(EvalContext& ctx) const override { return !operand_->logical(ctx); }

private:
    NodePtr operand_;
};

class Negate : public Node {
public:
    Negate(NodePtr operand, std::size_t position)
        : Node(ValueType::Numeric, position), operand_(std::move(operand)) {}
    double number(EvalContext& ctx) const override { return -operand_->number(ctx); }

private:
    NodePtr operand_;
};

const char* symbolOf(BinaryOp op) {
    switch (op) {
        case BinaryOp::Add:
            return "+";
        case BinaryOp::Subtract:
            return "-";
        case BinaryOp::Multiply:
            return "*";
        case BinaryOp::Divide:
            return "/";
        case BinaryOp::Equal:
            return "=";
        case BinaryOp::ExactEqual:
            return "==";
        case BinaryOp::NotEqual:
            return "<>";
        case BinaryOp::Less:
            return "<";
        case BinaryOp::LessEqual:
            return "<=";
        case BinaryOp::Greater:
            return ">";
        case BinaryOp::GreaterEqual:
            return ">=";
        case BinaryOp::Contains:
            return "$";
        case BinaryOp::And:
            return ".AND.";
        case BinaryOp::Or:
            return ".OR.";
    }
    return "?";
}

bool isComparison(BinaryOp op) {
    switch (op) {
        case BinaryOp::Equal:
        case BinaryOp::ExactEqual:
        case BinaryOp::NotEqual:
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual:
            return true;
        default:
            return false;
    }
}

NodePtr makeComparison(BinaryOp op, NodePtr left, NodePtr right) {
    switch (left->type()) {
        case ValueType::Character:
            return std::make_unique<TextComparison>(op, std::move(left), std::move(right));
        case ValueType::Numeric:
            return std::make_unique<NumberComparison>(op, std::move(left), std::move(right));
        case ValueType::Date:
            return std::make_unique<DateComparison>(op, std::move(left), std::move(right));
        case ValueType::Logical:
            break;
    }
    return std::make_unique<LogicalComparison>(op, std::move(left), std::move(right));
}

// The node for op, or null when the operand types do not fit it.
NodePtr combine(BinaryOp op, NodePtr& left, NodePtr& right, std::size_t operatorPosition) {
    using V = ValueType;
    V a = left->type();
    V b = right->type();
    if (isComparison(op)) {
        return a == b ? makeComparison(op, std::move(left), std::move(right)) : nullptr;
    }
    switch (op) {
        case BinaryOp::Add:
            if (a == V::Numeric && b == V::Numeric) break;
            if (a == V::Character && b == V::Character) {
                return std::make_unique<Concatenation>(std::move(left), std::move(right));
            }
            if (a == V::Date && b == V::Numeric) {
                std::size_t at = left->position();
                return std::make_unique<DateShift>(std::move(left), std::move(right), false, at);
            }
            if (a == V::Numeric && b == V::Date) {
                std::size_t at = left->position();
                return std::make_unique<DateShift>(std::move(right), std::move(left), false, at);
            }
            return nullptr;
        case BinaryOp::Subtract:
            if (a == V::Numeric && b == V::Numeric) break;
            if (a == V::Character && b == V::Character) {
                return std::make_unique<JoinMovingBlanks>(std::move(left), std::move(right));
            }
            if (a == V::Date && b == V::Numeric) {
                std::size_t at = left->position();
                return std::make_unique<DateShift>(std::move(left), std::move(right), true, at);
            }
            if (a == V::Date && b == V::Date) {
                return std::make_unique<DateDifference>(std::move(left), std::move(right));
            }
            return nullptr;
        case BinaryOp::Multiply:
            if (a == V::Numeric && b == V::Numeric) break;
            return nullptr;
        case BinaryOp::Divide:
            if (a != V::Numeric || b != V::Numeric) return nullptr;
            return std::make_unique<Division>(std::move(left), std::move(right), operatorPosition);
        case BinaryOp::Contains:
            if (a != V::Character || b != V::Character) return nullptr;
            return std::make_unique<Contains>(std::move(left), std::move(right));
        case BinaryOp::And:
        case BinaryOp::Or:
            if (a != V::Logical || b != V::Logical) return nullptr;
            if (op == BinaryOp::And)
                return std::make_unique<And>(std::move(left), std::move(right));
            return std::make_unique<Or>(std::move(left), std::move(right));
        default:
            return nullptr;
    }
    return std::make_unique<Arithmetic>(op, std::move(left), std::move(right));
}

}  // namespace

NodePtr makeBinary(BinaryOp op, NodePtr left, NodePtr right, std::size_t operatorPosition) {
    ValueType a = left->type();
    ValueType b = right->type();
    if (a == ValueType::Character && b == ValueType::Character) {
        if (NodePtr shortcut = makeFieldShortcut(op, *left, *right)) return shortcut;
    }
    NodePtr node = combine(op, left, right, operatorPosition);
    if (!node) {
        throw ExpressionError(std::string("Type mismatch: ") + symbolOf(op) + " cannot join a " +
                                  typeName(a) + " and a " + typeName(b) + " value",
                              operatorPosition);
    }
    return node;
}

NodePtr makeNot(NodePtr operand, std::size_t operatorPosition) {
    if (operand->type() != ValueType::Logical) {
        throw ExpressionError(std::string("Type mismatch: NOT needs a logical value, not a ") +
                                  typeName(operand->type()) + " one",
                              operatorPosition);
    }
    return std::make_unique<Not>(std::move(operand), operatorPosition);
}

NodePtr makeNegate(NodePtr operand, std::size_t operatorPosition) {
    if (operand->type() != ValueType::Numeric) {
        throw ExpressionError(
            std::string("Type mismatch: unary minus needs a numeric value, not a ") +
                typeName(operand->type()) + " one",
            operatorPosition);
    }
    return std::make_unique<Negate>(std::move(operand), operatorPosition);
}

bool holds(BinaryOp op, int comparison) {
    return ordered(op, comparison, 0);
}

bool readsExactSetting(BinaryOp op, ValueType operandType) {
    return operandType == ValueType::Character &&
           (op == BinaryOp::Equal || op == BinaryOp::NotEqual);
}

}  // namespace xbase::expr
