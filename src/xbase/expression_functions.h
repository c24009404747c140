#pragma once

#include <string_view>
#include <vector>

#include "codepage.h"
#include "expression_node.h"

// The built-in functions (UPPER, SUBSTR, STR, IIF, ...).
namespace xbase::expr {

struct FunctionCall {
    NodePtr node;
    bool readsRecord = false;  // DELETED() and RECNO(): never folded
};

// Names are matched ignoring case. Throws ExpressionError for an unknown name
// (at namePosition), a wrong number of arguments or an argument of the wrong
// type (at the argument).
FunctionCall makeFunctionCall(std::string_view name, std::vector<NodePtr> args,
                              std::size_t namePosition, const CodePage& codePage);

}  // namespace xbase::expr
