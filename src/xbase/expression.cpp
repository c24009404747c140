#include "expression.h"

#include "expression_node.h"
#include "expression_parser.h"

namespace xbase {

struct Expression::Program {
    std::string text;
    expr::NodePtr root;
    bool readsRecord = false;
};

namespace {

// One evaluation: the scratch space it may use and the record it reads.
class Evaluation {
public:
    Evaluation(const Expression::Program& program, const RecordView& rec, bool exact)
        : ctx_{rec, exact, scope_.arena()} {
        if (program.readsRecord && rec.data == nullptr) {
            throw Error(Error::Kind::State, "There is no current record to evaluate against");
        }
    }
    expr::EvalContext& context() { return ctx_; }

private:
    expr::ScratchScope scope_;
    expr::EvalContext ctx_;
};

[[noreturn]] void wrongType(const char* wanted, ValueType actual) {
    throw ExpressionError(std::string("The expression gives a ") + expr::typeName(actual) +
                              " value, not a " + wanted + " one",
                          1);
}

}  // namespace

Expression::Expression(std::shared_ptr<const Program> program) : program_(std::move(program)) {}

Expression Expression::compile(std::string_view utf8Text, const RecordLayout& layout,
                               const CodePage& codePage) {
    expr::ParsedExpression parsed = expr::parseExpression(utf8Text, layout, codePage);
    auto program = std::make_shared<Program>();
    program->text = std::string(utf8Text);
    program->root = std::move(parsed.root);
    program->readsRecord = parsed.readsRecord;
    return Expression(std::move(program));
}

ValueType Expression::type() const {
    return program_->root->type();
}

const std::string& Expression::text() const {
    return program_->text;
}

bool Expression::evaluateLogical(const RecordView& rec, const EvalSettings& settings) const {
    if (type() != ValueType::Logical) wrongType("logical", type());
    Evaluation run(*program_, rec, settings.exact);
    return program_->root->logical(run.context());
}

double Expression::evaluateNumber(const RecordView& rec, const EvalSettings& settings) const {
    if (type() != ValueType::Numeric) wrongType("numeric", type());
    Evaluation run(*program_, rec, settings.exact);
    return program_->root->number(run.context());
}

std::int32_t Expression::evaluateDay(const RecordView& rec, const EvalSettings& settings) const {
    if (type() != ValueType::Date) wrongType("date", type());
    Evaluation run(*program_, rec, settings.exact);
    return program_->root->date(run.context());
}

std::string Expression::evaluateString(const RecordView& rec, const EvalSettings& settings) const {
    Evaluation run(*program_, rec, settings.exact);
    expr::EvalContext& ctx = run.context();
    const expr::Node& root = *program_->root;
    switch (root.type()) {
        case ValueType::Character:
            return std::string(root.text(ctx));
        case ValueType::Numeric:
            return expr::formatNumber(root.number(ctx));
        case ValueType::Logical:
            return root.logical(ctx) ? "T" : "F";
        case ValueType::Date:
            break;
    }
    std::string out(8, ' ');
    expr::textFromDay(root.date(ctx), out.data());
    return out;
}

std::string Expression::evaluateKey(const RecordView& rec) const {
    if (type() == ValueType::Numeric) {
        throw ExpressionError("A numeric expression cannot be used as an index key", 1);
    }
    return evaluateString(rec);
}

}  // namespace xbase
