#pragma once

#include <optional>
#include <string>

#include "codepage.h"
#include "expression.h"
#include "field.h"
#include "record_view.h"

namespace xbase {

// A tag's FOR condition: which records the tag holds.
class TagFilter {
public:
    // Every record.
    TagFilter() = default;
    // An empty text admits every record. Throws ExpressionError when the text
    // does not compile for the layout or does not give a logical value.
    TagFilter(const std::string& expression, const RecordLayout& layout, const CodePage& codePage);

    bool admitsAll() const { return !condition_; }
    bool admits(const RecordView& record) const {
        return !condition_ || condition_->evaluateLogical(record);
    }

private:
    std::optional<Expression> condition_;
};

}  // namespace xbase
