#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expression.h"
#include "expression_values.h"

namespace xbase::expr {

// Per-thread scratch memory for the text values made while evaluating (UPPER
// of a concatenation, STR, memo text). Chunks are kept, so a warmed-up arena
// evaluates without touching the heap; views stay valid until rewound.
class ScratchArena {
public:
    struct Mark {
        std::size_t chunk = 0;
        std::size_t used = 0;
    };

    char* allocate(std::size_t size);
    std::string_view copy(std::string_view bytes);
    Mark mark() const { return {chunk_, used_}; }
    void rewind(Mark mark) {
        chunk_ = mark.chunk;
        used_ = mark.used;
    }

    static ScratchArena& forThisThread();

private:
    struct Chunk {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
    };
    std::vector<Chunk> chunks_;
    std::size_t chunk_ = 0;
    std::size_t used_ = 0;
};

// Releases everything allocated during one evaluation, nested ones included.
class ScratchScope {
public:
    ScratchScope() : arena_(ScratchArena::forThisThread()), mark_(arena_.mark()) {}
    ~ScratchScope() { arena_.rewind(mark_); }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

    ScratchArena& arena() { return arena_; }

private:
    ScratchArena& arena_;
    ScratchArena::Mark mark_;
};

// A character value that lies in the record as it is, perhaps still to be read
// through a case map: a field, or UPPER/LOWER of one. The map belongs to the
// node that answered and lives only as long as it does.
struct FieldSlice {
    int offset = 0;
    int width = 0;
    const unsigned char* map = nullptr;
};

struct EvalContext {
    const RecordView& record;
    bool exact;
    ScratchArena& scratch;
};

// One typed operation of a compiled expression. The parser only connects
// nodes whose types fit, so each node answers just the accessor of its type.
class Node {
public:
    Node(ValueType type, std::size_t position) : type_(type), position_(position) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    ValueType type() const { return type_; }
    // 1-based character position of the source text this node came from.
    std::size_t position() const { return position_; }
    virtual bool logical(EvalContext& ctx) const;
    virtual double number(EvalContext& ctx) const;
    virtual std::string_view text(EvalContext& ctx) const;
    virtual DayNumber date(EvalContext& ctx) const;
    // Text with a case map still to apply; UPPER and LOWER defer their work here.
    virtual MappedText mappedText(EvalContext& ctx) const { return {text(ctx), nullptr}; }

    // What a node knows before evaluation, so operators can take shortcuts.
    virtual std::optional<FieldSlice> fieldSlice() const { return std::nullopt; }
    virtual const std::string* constantText() const { return nullptr; }

private:
    ValueType type_;
    std::size_t position_;
};

using NodePtr = std::unique_ptr<Node>;

const char* typeName(ValueType type);

}  // namespace xbase::expr
