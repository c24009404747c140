#include "expression_node.h"

#include <algorithm>
#include <cstring>

namespace xbase::expr {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

[[noreturn]] void wrongAccessor(const Node& node, const char* wanted) {
    // The parser connects only nodes of fitting types; reaching this is a bug.
    throw ExpressionError(
        std::string("Internal error: a ") + typeName(node.type()) + " value was read as " + wanted,
        node.position());
}

}  // namespace

char* ScratchArena::allocate(std::size_t size) {
    while (chunk_ < chunks_.size()) {
        Chunk& chunk = chunks_[chunk_];
        if (chunk.size - used_ >= size) {
            char* result = chunk.data.get() + used_;
            used_ += size;
            return result;
        }
        ++chunk_;
        used_ = 0;
    }
    std::size_t chunkSize = std::max(kChunkSize, size);
    chunks_.push_back({std::unique_ptr<char[]>(new char[chunkSize]), chunkSize});
    chunk_ = chunks_.size() - 1;
    used_ = size;
    return chunks_.back().data.get();
}

std::string_view ScratchArena::copy(std::string_view bytes) {
    if (bytes.empty()) return {};
    char* target = allocate(bytes.size());
    std::memcpy(target, bytes.data(), bytes.size());
    return {target, bytes.size()};
}

ScratchArena& ScratchArena::forThisThread() {
    thread_local ScratchArena arena;
    return arena;
}

bool Node::logical(EvalContext&) const {
    wrongAccessor(*this, "logical");
}
double Node::number(EvalContext&) const {
    wrongAccessor(*this, "numeric");
}
std::string_view Node::text(EvalContext&) const {
    wrongAccessor(*this, "character");
}
DayNumber Node::date(EvalContext&) const {
    wrongAccessor(*this, "date");
}

const char* typeName(ValueType type) {
    switch (type) {
        case ValueType::Character:
            return "character";
        case ValueType::Numeric:
            return "numeric";
        case ValueType::Logical:
            return "logical";
        case ValueType::Date:
            return "date";
    }
    return "unknown";
}

}  // namespace xbase::expr
