#include "tag_filter.h"

namespace xbase {

TagFilter::TagFilter(const std::string& expression, const RecordLayout& layout,
                     const CodePage& codePage) {
    if (expression.empty()) return;
    Expression condition = Expression::compile(expression, layout, codePage);
    if (condition.type() != ValueType::Logical) {
        throw ExpressionError("A FOR expression must give a logical value", 1);
    }
    condition_.emplace(std::move(condition));
}

}  // namespace xbase
