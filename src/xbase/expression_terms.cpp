#include "expression_terms.h"

#include <cstring>

namespace xbase::expr {
namespace {

class TextLiteral : public Node {
public:
    TextLiteral(std::string bytes, std::size_t position)
        : Node(ValueType::Character, position), bytes_(std::move(bytes)) {}
    std::string_view text(EvalContext&) const override { return bytes_; }
    const std::string* constantText() const override { return &bytes_; }

private:
    std::string bytes_;
};

class NumberLiteral : public Node {
public:
    NumberLiteral(double value, std::size_t position)
        : Node(ValueType::Numeric, position), value_(value) {}
    double number(EvalContext&) const override { return value_; }

private:
    double value_;
};

class LogicalLiteral : public Node {
public:
    LogicalLiteral(bool value, std::size_t position)
        : Node(ValueType::Logical, position), value_(value) {}
    bool logical(EvalContext&) const override { return value_; }

private:
    bool value_;
};

class DateLiteral : public Node {
public:
    DateLiteral(DayNumber day, std::size_t position) : Node(ValueType::Date, position), day_(day) {}
    DayNumber date(EvalContext&) const override { return day_; }

private:
    DayNumber day_;
};

// Where a field's bytes lie in the record.
class FieldNode : public Node {
public:
    FieldNode(ValueType type, const Field& field, std::size_t position)
        : Node(type, position), offset_(field.offset), width_(field.width) {}

protected:
    int offset() const { return offset_; }
    const char* bytes(const EvalContext& ctx) const { return ctx.record.data + offset_; }
    std::string_view view(const EvalContext& ctx) const {
        return {bytes(ctx), static_cast<std::size_t>(width_)};
    }
    int width() const { return width_; }

private:
    int offset_;
    int width_;
};

class CharacterField : public FieldNode {
public:
    using FieldNode::FieldNode;
    std::string_view text(EvalContext& ctx) const override { return view(ctx); }
    MappedText mappedText(EvalContext& ctx) const override { return {view(ctx), nullptr}; }
    std::optional<FieldSlice> fieldSlice() const override {
        return FieldSlice{offset(), width(), nullptr};
    }
};

class NumericTextField : public FieldNode {
public:
    using FieldNode::FieldNode;
    double number(EvalContext& ctx) const override { return parseFieldNumber(view(ctx)); }
};

class LogicalField : public FieldNode {
public:
    using FieldNode::FieldNode;
    bool logical(EvalContext& ctx) const override {
        char c = *bytes(ctx);
        return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
};

class DateField : public FieldNode {
public:
    using FieldNode::FieldNode;
    DayNumber date(EvalContext& ctx) const override { return dayFromText(view(ctx)); }
};

std::uint64_t littleEndian(const char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

class IntegerField : public FieldNode {
public:
    using FieldNode::FieldNode;
    double number(EvalContext& ctx) const override {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(bytes(ctx), 4)));
    }
};

class DoubleField : public FieldNode {
public:
    using FieldNode::FieldNode;
    double number(EvalContext& ctx) const override {
        std::uint64_t bits = littleEndian(bytes(ctx), 8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

// Stored as a 64-bit integer scaled by 10,000.
class CurrencyField : public FieldNode {
public:
    using FieldNode::FieldNode;
    double number(EvalContext& ctx) const override {
        return static_cast<double>(static_cast<std::int64_t>(littleEndian(bytes(ctx), 8))) /
               10000.0;
    }
};

// A Julian day number and milliseconds; only the day is used.
class DateTimeField : public FieldNode {
public:
    using FieldNode::FieldNode;
    DayNumber date(EvalContext& ctx) const override {
        auto julian =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(bytes(ctx), 4)));
        return dayFromJulian(julian);
    }
};

class MemoField : public Node {
public:
    MemoField(const Field& field, std::size_t position)
        : Node(ValueType::Character, position), field_(field) {}
    std::string_view text(EvalContext& ctx) const override {
        if (!ctx.record.memos) return {};
        return ctx.scratch.copy(ctx.record.memos->readMemo(field_, ctx.record.data));
    }

private:
    Field field_;
};

class DeletedFlag : public Node {
public:
    explicit DeletedFlag(std::size_t position) : Node(ValueType::Logical, position) {}
    bool logical(EvalContext& ctx) const override { return ctx.record.data[0] == '*'; }
};

class RecordNumber : public Node {
public:
    explicit RecordNumber(std::size_t position) : Node(ValueType::Numeric, position) {}
    double number(EvalContext& ctx) const override { return ctx.record.recNo; }
};

template <class Reader>
NodePtr makeReader(ValueType type, const Field& field, std::size_t position, int minWidth) {
    if (field.offset < 1 || field.width < minWidth) {
        throw ExpressionError("The field " + field.name + " has an unreadable layout", position);
    }
    return std::make_unique<Reader>(type, field, position);
}

}  // namespace

NodePtr makeTextLiteral(std::string bytes, std::size_t position) {
    return std::make_unique<TextLiteral>(std::move(bytes), position);
}

NodePtr makeNumberLiteral(double value, std::size_t position) {
    return std::make_unique<NumberLiteral>(value, position);
}

NodePtr makeLogicalLiteral(bool value, std::size_t position) {
    return std::make_unique<LogicalLiteral>(value, position);
}

NodePtr makeFieldReader(const Field& field, std::size_t position) {
    switch (field.type) {
        case FieldType::Character:
            return makeReader<CharacterField>(ValueType::Character, field, position, 0);
        case FieldType::Numeric:
        case FieldType::Float:
            return makeReader<NumericTextField>(ValueType::Numeric, field, position, 0);
        case FieldType::Logical:
            return makeReader<LogicalField>(ValueType::Logical, field, position, 1);
        case FieldType::Date:
            return makeReader<DateField>(ValueType::Date, field, position, 0);
        case FieldType::Integer:
            return makeReader<IntegerField>(ValueType::Numeric, field, position, 4);
        case FieldType::Double:
            return makeReader<DoubleField>(ValueType::Numeric, field, position, 8);
        case FieldType::Currency:
            return makeReader<CurrencyField>(ValueType::Numeric, field, position, 8);
        case FieldType::DateTime:
            return makeReader<DateTimeField>(ValueType::Date, field, position, 8);
        case FieldType::Memo:
        case FieldType::General:
            return std::make_unique<MemoField>(field, position);
    }
    throw ExpressionError("The field " + field.name + " has a type expressions cannot read",
                          position);
}

NodePtr makeDeletedFlag(std::size_t position) {
    return std::make_unique<DeletedFlag>(position);
}

NodePtr makeRecordNumber(std::size_t position) {
    return std::make_unique<RecordNumber>(position);
}

NodePtr foldToLiteral(const Node& node) {
    RecordView none;
    ScratchScope scope;
    EvalContext ctx{none, false, scope.arena()};
    switch (node.type()) {
        case ValueType::Character:
            return makeTextLiteral(std::string(node.text(ctx)), node.position());
        case ValueType::Numeric:
            return makeNumberLiteral(node.number(ctx), node.position());
        case ValueType::Logical:
            return makeLogicalLiteral(node.logical(ctx), node.position());
        case ValueType::Date:
            return std::make_unique<DateLiteral>(node.date(ctx), node.position());
    }
    return nullptr;
}

}  // namespace xbase::expr
