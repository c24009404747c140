#include "expression_functions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "expression_terms.h"
#include "field.h"

namespace xbase::expr {
namespace {

using Args = std::vector<NodePtr>;
using CaseTable = std::array<unsigned char, 256>;

// UPPER and LOWER. Comparisons and $ read the argument through the table
// without copying, so UPPER(LNAME)="JO" maps just the two bytes it compares.
class CaseMap : public Node {
public:
    CaseMap(NodePtr operand, const CaseTable& table, std::size_t position)
        : Node(ValueType::Character, position), operand_(std::move(operand)), table_(table) {}

    std::string_view text(EvalContext& ctx) const override {
        MappedText source = operand_->mappedText(ctx);
        if (source.size() == 0) return {};
        char* out = ctx.scratch.allocate(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            out[i] = static_cast<char>(table_[source.at(i)]);
        }
        return {out, source.size()};
    }

    MappedText mappedText(EvalContext& ctx) const override {
        MappedText source = operand_->mappedText(ctx);
        if (source.map) return {text(ctx), nullptr};  // UPPER(LOWER(x)): two maps, apply now
        return {source.bytes, table_.data()};
    }

    std::optional<FieldSlice> fieldSlice() const override {
        std::optional<FieldSlice> slice = operand_->fieldSlice();
        if (!slice || slice->map) return std::nullopt;
        slice->map = table_.data();
        return slice;
    }

private:
    NodePtr operand_;
    CaseTable table_;
};

// The functions that only choose a part of their argument keep its case map.
class TextSlice : public Node {
public:
    TextSlice(NodePtr operand, std::size_t position)
        : Node(ValueType::Character, position), operand_(std::move(operand)) {}

    std::string_view text(EvalContext& ctx) const override {
        return slice(operand_->text(ctx), ctx);
    }
    MappedText mappedText(EvalContext& ctx) const override {
        MappedText source = operand_->mappedText(ctx);
        return {slice(source.bytes, ctx), source.map};
    }

protected:
    virtual std::string_view slice(std::string_view whole, EvalContext& ctx) const = 0;

private:
    NodePtr operand_;
};

class Trim : public TextSlice {
public:
    enum class Side { Right, Left, Both };
    Trim(NodePtr operand, Side side, std::size_t position)
        : TextSlice(std::move(operand), position), side_(side) {}

protected:
    std::string_view slice(std::string_view whole, EvalContext&) const override {
        if (side_ != Side::Left) whole = trimRight(whole);
        if (side_ != Side::Right) whole = trimLeft(whole);
        return whole;
    }

private:
    Side side_;
};

// SUBSTR(s, start[, count]): start 1 is the first character, 0 counts as 1
// and a negative start counts from the end.
class Substring : public TextSlice {
public:
    Substring(NodePtr operand, NodePtr start, NodePtr count, std::size_t position)
        : TextSlice(std::move(operand), position),
          start_(std::move(start)),
          count_(std::move(count)) {}

protected:
    std::string_view slice(std::string_view whole, EvalContext& ctx) const override {
        long long size = static_cast<long long>(whole.size());
        long long start = toInt(start_->number(ctx));
        long long from = start > 0 ? start - 1 : (start == 0 ? 0 : std::max(0LL, size + start));
        if (from >= size) return {};
        long long count = count_ ? toInt(count_->number(ctx)) : size - from;
        if (count <= 0) return {};
        return whole.substr(from, std::min(count, size - from));
    }

private:
    NodePtr start_;
    NodePtr count_;
};

class Edge : public TextSlice {
public:
    Edge(NodePtr operand, NodePtr count, bool fromRight, std::size_t position)
        : TextSlice(std::move(operand), position),
          count_(std::move(count)),
          fromRight_(fromRight) {}

protected:
    std::string_view slice(std::string_view whole, EvalContext& ctx) const override {
        int count = toInt(count_->number(ctx));
        if (count <= 0) return {};
        std::size_t n = std::min<std::size_t>(count, whole.size());
        return fromRight_ ? whole.substr(whole.size() - n) : whole.substr(0, n);
    }

private:
    NodePtr count_;
    bool fromRight_;
};

class Length : public Node {
public:
    Length(NodePtr operand, std::size_t position)
        : Node(ValueType::Numeric, position), operand_(std::move(operand)) {}
    double number(EvalContext& ctx) const override {
        return static_cast<double>(operand_->mappedText(ctx).size());
    }

private:
    NodePtr operand_;
};

class IsEmpty : public Node {
public:
    IsEmpty(NodePtr operand, std::size_t position)
        : Node(ValueType::Logical, position), operand_(std::move(operand)) {}
    bool logical(EvalContext& ctx) const override {
        switch (operand_->type()) {
            case ValueType::Character:
                return isBlankText(operand_->mappedText(ctx).bytes);
            case ValueType::Numeric:
                return operand_->number(ctx) == 0;
            case ValueType::Date:
                return operand_->date(ctx) == kEmptyDate;
            case ValueType::Logical:
                break;
        }
        return !operand_->logical(ctx);
    }

private:
    NodePtr operand_;
};

class DateToText : public Node {
public:
    DateToText(NodePtr operand, std::size_t position)
        : Node(ValueType::Character, position), operand_(std::move(operand)) {}
    std::string_view text(EvalContext& ctx) const override {
        char* out = ctx.scratch.allocate(8);
        textFromDay(operand_->date(ctx), out);
        return {out, 8};
    }

private:
    NodePtr operand_;
};

// STR(n[, width[, decimals]]): width 10 and no decimals unless given.
class NumberToText : public Node {
public:
    NumberToText(Args args, std::size_t position)
        : Node(ValueType::Character, position), args_(std::move(args)) {}
    std::string_view text(EvalContext& ctx) const override {
        double value = args_[0]->number(ctx);
        int width = args_.size() > 1 ? toInt(args_[1]->number(ctx)) : 10;
        int decimals = args_.size() > 2 ? toInt(args_[2]->number(ctx)) : 0;
        return ctx.scratch.copy(formatStr(value, width, decimals));
    }

private:
    Args args_;
};

class TextToNumber : public Node {
public:
    TextToNumber(NodePtr operand, std::size_t position)
        : Node(ValueType::Numeric, position), operand_(std::move(operand)) {}
    double number(EvalContext& ctx) const override {
        return parseLeadingNumber(operand_->text(ctx));
    }

private:
    NodePtr operand_;
};

class Conditional : public Node {
public:
    Conditional(NodePtr condition, NodePtr whenTrue, NodePtr whenFalse, std::size_t position)
        : Node(whenTrue->type(), position),
          condition_(std::move(condition)),
          whenTrue_(std::move(whenTrue)),
          whenFalse_(std::move(whenFalse)) {}

    bool logical(EvalContext& ctx) const override { return chosen(ctx).logical(ctx); }
    double number(EvalContext& ctx) const override { return chosen(ctx).number(ctx); }
    std::string_view text(EvalContext& ctx) const override { return chosen(ctx).text(ctx); }
    DayNumber date(EvalContext& ctx) const override { return chosen(ctx).date(ctx); }
    MappedText mappedText(EvalContext& ctx) const override { return chosen(ctx).mappedText(ctx); }

private:
    const Node& chosen(EvalContext& ctx) const {
        return condition_->logical(ctx) ? *whenTrue_ : *whenFalse_;
    }

    NodePtr condition_;
    NodePtr whenTrue_;
    NodePtr whenFalse_;
};

struct Signature {
    const char* name;
    std::size_t minArgs;
    std::size_t maxArgs;
    bool readsRecord;
    std::function<NodePtr(Args&, std::size_t, const CodePage&)> build;
};

void expect(const NodePtr& arg, ValueType type, const char* function) {
    if (arg->type() == type) return;
    throw ExpressionError(std::string("Type mismatch: ") + function + " needs a " + typeName(type) +
                              " value here, not a " + typeName(arg->type()) + " one",
                          arg->position());
}

CaseTable caseTable(const CodePage& codePage, bool upper) {
    CaseTable table{};
    for (int c = 0; c < 256; ++c) {
        auto byte = static_cast<unsigned char>(c);
        table[c] = upper ? codePage.upper(byte) : codePage.lower(byte);
    }
    return table;
}

NodePtr caseMap(Args& a, std::size_t at, const CodePage& cp, bool upper, const char* name) {
    expect(a[0], ValueType::Character, name);
    return std::make_unique<CaseMap>(std::move(a[0]), caseTable(cp, upper), at);
}

NodePtr trim(Args& a, std::size_t at, Trim::Side side, const char* name) {
    expect(a[0], ValueType::Character, name);
    return std::make_unique<Trim>(std::move(a[0]), side, at);
}

NodePtr edge(Args& a, std::size_t at, bool fromRight, const char* name) {
    expect(a[0], ValueType::Character, name);
    expect(a[1], ValueType::Numeric, name);
    return std::make_unique<Edge>(std::move(a[0]), std::move(a[1]), fromRight, at);
}

const std::vector<Signature>& signatures() {
    using V = ValueType;
    using S = Trim::Side;
    static const std::vector<Signature> table = {
        {"UPPER", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage& cp) {
             return caseMap(a, at, cp, true, "UPPER");
         }},
        {"LOWER", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage& cp) {
             return caseMap(a, at, cp, false, "LOWER");
         }},
        {"TRIM", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) { return trim(a, at, S::Right, "TRIM"); }},
        {"RTRIM", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) { return trim(a, at, S::Right, "RTRIM"); }},
        {"LTRIM", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) { return trim(a, at, S::Left, "LTRIM"); }},
        {"ALLTRIM", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) { return trim(a, at, S::Both, "ALLTRIM"); }},
        {"SUBSTR", 2, 3, false,
         [](Args& a, std::size_t at, const CodePage&) -> NodePtr {
             expect(a[0], V::Character, "SUBSTR");
             expect(a[1], V::Numeric, "SUBSTR");
             if (a.size() > 2) expect(a[2], V::Numeric, "SUBSTR");
             NodePtr count = a.size() > 2 ? std::move(a[2]) : nullptr;
             return std::make_unique<Substring>(std::move(a[0]), std::move(a[1]), std::move(count),
                                                at);
         }},
        {"LEFT", 2, 2, false,
         [](Args& a, std::size_t at, const CodePage&) { return edge(a, at, false, "LEFT"); }},
        {"RIGHT", 2, 2, false,
         [](Args& a, std::size_t at, const CodePage&) { return edge(a, at, true, "RIGHT"); }},
        {"LEN", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) -> NodePtr {
             expect(a[0], V::Character, "LEN");
             return std::make_unique<Length>(std::move(a[0]), at);
         }},
        {"EMPTY", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) -> NodePtr {
             return std::make_unique<IsEmpty>(std::move(a[0]), at);
         }},
        {"DELETED", 0, 0, true,
         [](Args&, std::size_t at, const CodePage&) { return makeDeletedFlag(at); }},
        {"RECNO", 0, 0, true,
         [](Args&, std::size_t at, const CodePage&) { return makeRecordNumber(at); }},
        {"DTOS", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) -> NodePtr {
             expect(a[0], V::Date, "DTOS");
             return std::make_unique<DateToText>(std::move(a[0]), at);
         }},
        {"STR", 1, 3, false,
         [](Args& a, std::size_t at, const CodePage&) -> NodePtr {
             for (const NodePtr& arg : a) expect(arg, V::Numeric, "STR");
             return std::make_unique<NumberToText>(std::move(a), at);
         }},
        {"VAL", 1, 1, false,
         [](Args& a, std::size_t at, const CodePage&) -> NodePtr {
             expect(a[0], V::Character, "VAL");
             return std::make_unique<TextToNumber>(std::move(a[0]), at);
         }},
        {"IIF", 3, 3, false,
         [](Args& a, std::size_t at, const CodePage&) -> NodePtr {
             expect(a[0], V::Logical, "IIF");
             expect(a[2], a[1]->type(), "IIF");
             return std::make_unique<Conditional>(std::move(a[0]), std::move(a[1]), std::move(a[2]),
                                                  at);
         }},
    };
    return table;
}

}  // namespace

FunctionCall makeFunctionCall(std::string_view name, std::vector<NodePtr> args,
                              std::size_t namePosition, const CodePage& codePage) {
    for (const Signature& signature : signatures()) {
        if (!equalsIgnoreCase(signature.name, name)) continue;
        if (args.size() < signature.minArgs || args.size() > signature.maxArgs) {
            std::string count = signature.minArgs == signature.maxArgs
                                    ? std::to_string(signature.minArgs)
                                    : std::to_string(signature.minArgs) + " to " +
                                          std::to_string(signature.maxArgs);
            throw ExpressionError(std::string(signature.name) + "() takes " + count + " argument" +
                                      (signature.maxArgs == 1 ? "" : "s"),
                                  namePosition);
        }
        return {signature.build(args, namePosition, codePage), signature.readsRecord};
    }
    throw ExpressionError("Unknown function " + upperAscii(name) + "()", namePosition);
}

}  // namespace xbase::expr
