#include "expression_shortcuts.h"

#include <algorithm>
#include <array>
#include <string>

namespace xbase::expr {
namespace {

// The field's bytes, each read through a copy of the case map: the UPPER or
// LOWER node that owned the map is dropped once the shortcut replaces it.
class MappedField {
public:
    explicit MappedField(const FieldSlice& slice)
        : offset_(slice.offset), width_(static_cast<std::size_t>(slice.width)) {
        for (int c = 0; c < 256; ++c) {
            map_[c] = slice.map ? slice.map[c] : static_cast<unsigned char>(c);
        }
    }

    const unsigned char* bytes(const EvalContext& ctx) const {
        return reinterpret_cast<const unsigned char*>(ctx.record.data + offset_);
    }
    unsigned char at(const unsigned char* bytes, std::size_t i) const { return map_[bytes[i]]; }
    std::size_t width() const { return width_; }

private:
    int offset_;
    std::size_t width_;
    std::array<unsigned char, 256> map_;
};

class FieldVersusConstant : public Node {
public:
    FieldVersusConstant(BinaryOp op, const FieldSlice& field, const std::string& constant,
                        std::size_t position)
        : Node(ValueType::Logical, position),
          op_(op),
          field_(field),
          constant_(constant),
          trimmedSize_(trimRight(constant).size()) {}

    bool logical(EvalContext& ctx) const override {
        const unsigned char* bytes = field_.bytes(ctx);
        switch (op_) {
            case BinaryOp::Equal:
                return equal(bytes, ctx.exact);
            case BinaryOp::ExactEqual:
                return equal(bytes, true);
            case BinaryOp::NotEqual:
                return !equal(bytes, ctx.exact);
            default:
                return holds(op_, compare(bytes));
        }
    }

private:
    // As equalText(): Exact off compares only the constant's length.
    bool equal(const unsigned char* bytes, bool exact) const {
        std::size_t n = constant_.size();
        if (exact) {
            std::size_t used = field_.width();
            while (used > 0 && field_.at(bytes, used - 1) == ' ') --used;
            if (used != trimmedSize_) return false;
            n = trimmedSize_;
        } else if (field_.width() < n) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (field_.at(bytes, i) != static_cast<unsigned char>(constant_[i])) return false;
        }
        return true;
    }

    // As compareText(): the shorter value padded with blanks.
    int compare(const unsigned char* bytes) const {
        std::size_t n = std::max(field_.width(), constant_.size());
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char x = i < field_.width() ? field_.at(bytes, i) : ' ';
            unsigned char y = i < constant_.size() ? static_cast<unsigned char>(constant_[i]) : ' ';
            if (x != y) return x < y ? -1 : 1;
        }
        return 0;
    }

    BinaryOp op_;
    MappedField field_;
    std::string constant_;
    std::size_t trimmedSize_;
};

class ConstantInField : public Node {
public:
    ConstantInField(const std::string& needle, const FieldSlice& field, std::size_t position)
        : Node(ValueType::Logical, position), needle_(needle), field_(field) {}

    bool logical(EvalContext& ctx) const override {
        std::size_t n = needle_.size();
        if (n == 0 || n > field_.width()) return false;
        const unsigned char* bytes = field_.bytes(ctx);
        auto first = static_cast<unsigned char>(needle_[0]);
        for (std::size_t start = 0; start + n <= field_.width(); ++start) {
            if (field_.at(bytes, start) != first) continue;
            std::size_t i = 1;
            while (i < n && field_.at(bytes, start + i) == static_cast<unsigned char>(needle_[i])) {
                ++i;
            }
            if (i == n) return true;
        }
        return false;
    }

private:
    std::string needle_;
    MappedField field_;
};

}  // namespace

NodePtr makeFieldShortcut(BinaryOp op, const Node& left, const Node& right) {
    if (op == BinaryOp::Contains) {
        const std::string* needle = left.constantText();
        std::optional<FieldSlice> field = right.fieldSlice();
        if (!needle || !field) return nullptr;
        return std::make_unique<ConstantInField>(*needle, *field, left.position());
    }
    if (op == BinaryOp::Add || op == BinaryOp::Subtract || op == BinaryOp::Multiply ||
        op == BinaryOp::Divide || op == BinaryOp::And || op == BinaryOp::Or) {
        return nullptr;
    }
    std::optional<FieldSlice> field = left.fieldSlice();
    const std::string* constant = right.constantText();
    if (!field || !constant) return nullptr;
    return std::make_unique<FieldVersusConstant>(op, *field, *constant, left.position());
}

}  // namespace xbase::expr
