#pragma once

#include <string_view>

#include "codepage.h"
#include "expression_node.h"
#include "field.h"

namespace xbase::expr {

struct ParsedExpression {
    NodePtr root;
    bool readsRecord = false;  // false when the whole expression folded to a literal
};

// Parses and type-checks expression text into a tree of nodes, folding the
// parts that read neither the record nor the settings. Throws ExpressionError.
ParsedExpression parseExpression(std::string_view utf8, const RecordLayout& layout,
                                 const CodePage& codePage);

}  // namespace xbase::expr
