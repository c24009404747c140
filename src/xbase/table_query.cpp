#include "table_impl.h"

namespace xbase {

namespace {

Expression compileLogical(std::string_view text, const RecordLayout& layout,
                          const CodePage& codePage) {
    Expression e = Expression::compile(text, layout, codePage);
    if (e.type() != ValueType::Logical) {
        throw ExpressionError("The expression is not a condition (it does not give true or false)",
                              1);
    }
    return e;
}

}  // namespace

void Table::setQuery(std::string_view expression) {
    d_->requireOpen();
    d_->commit();
    std::string_view trimmed = expression;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    if (trimmed.empty()) {
        d_->query.reset();
    } else {
        d_->query = compileLogical(expression, d_->layout, *d_->codePage);
    }
    d_->matchCount.reset();
}

const std::string& Table::query() const {
    static const std::string none;
    return d_->query ? d_->query->text() : none;
}

std::uint32_t Table::queryCount() {
    d_->requireOpen();
    if (!d_->matchCount) {
        std::uint32_t count = 0;
        scan([&](const RecordView& record) {
            if (d_->passes(record.data, record.recNo)) ++count;
            return true;
        });
        d_->matchCount = count;
    }
    return *d_->matchCount;
}

std::optional<std::uint32_t> Table::countedMatches() const {
    return d_->matchCount;
}

void Table::setExact(bool on) {
    d_->settings.exact = on;
    d_->matchCount.reset();
}

bool Table::exact() const {
    return d_->settings.exact;
}

bool Table::evaluate(std::string_view expression) const {
    d_->requireRecord();
    Expression e = compileLogical(expression, d_->layout, *d_->codePage);
    return e.evaluateLogical(RecordView{d_->buffer.data(), d_->recNo, d_.get()}, d_->settings);
}

}  // namespace xbase
