#pragma once

#include <string>

#include "expression_node.h"
#include "field.h"

// The leaves of a compiled expression: literals and what is read from the record.
namespace xbase::expr {

NodePtr makeTextLiteral(std::string bytes, std::size_t position);
NodePtr makeNumberLiteral(double value, std::size_t position);
NodePtr makeLogicalLiteral(bool value, std::size_t position);

// Throws ExpressionError for a field whose stored form cannot be read.
NodePtr makeFieldReader(const Field& field, std::size_t position);
NodePtr makeDeletedFlag(std::size_t position);
NodePtr makeRecordNumber(std::size_t position);

// Evaluates a node that reads nothing from the record and returns it as a literal.
NodePtr foldToLiteral(const Node& node);

}  // namespace xbase::expr
