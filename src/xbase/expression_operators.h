#pragma once

#include "expression_node.h"

// Arithmetic, comparison and logical operators between compiled operands.
namespace xbase::expr {

enum class BinaryOp {
    Add,
    Subtract,
    Multiply,
    Divide,
    Equal,
    ExactEqual,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Contains,
    And,
    Or,
};

// Each throws ExpressionError at operatorPosition when the operand types do
// not fit the operator.
NodePtr makeBinary(BinaryOp op, NodePtr left, NodePtr right, std::size_t operatorPosition);
NodePtr makeNot(NodePtr operand, std::size_t operatorPosition);
NodePtr makeNegate(NodePtr operand, std::size_t operatorPosition);

// Whether a three-way comparison result (-1, 0, 1) satisfies an ordering
// operator (<, <=, >, >=, =, <>).
bool holds(BinaryOp op, int comparison);

// Whether the result depends on the Exact setting, which rules out folding.
bool readsExactSetting(BinaryOp op, ValueType operandType);

}  // namespace xbase::expr
