#pragma once

#include "expression_node.h"
#include "expression_operators.h"

namespace xbase::expr {

// A comparison of a field (or UPPER/LOWER of one) with a constant text, or a $
// search for a constant in such a field, reads the record bytes in place with
// no call per operand: the common shape of filters and queries. Returns null
// when the operands have another shape.
NodePtr makeFieldShortcut(BinaryOp op, const Node& left, const Node& right);

}  // namespace xbase::expr
