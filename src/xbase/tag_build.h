#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "table.h"

namespace xbase {

// One tag to build: its name (1 to 10 letters, digits or underscores, not
// starting with a digit; stored upper case) and its key expression.
struct TagDefinition {
    TagDefinition() = default;
    TagDefinition(std::string name, std::string expression, std::string forExpression = {})
        : name(std::move(name)),
          expression(std::move(expression)),
          forExpression(std::move(forExpression)) {}

    std::string name;
    std::string expression;
    // A logical expression: records for which it is false are left out.
    std::string forExpression;
    // Only the first record (lowest number) of each key goes in.
    bool unique = false;
    // Orders walk the tag from its greatest key down.
    bool descending = false;
};

// The definition a tag was built from.
TagDefinition definitionOf(const TagInfo& tag);

struct BuildOptions {
    // Bytes of keys held at once, with the sorting room of each thread (32
    // bytes a record). Tags are built in groups whose keys fit, as even as
    // possible; each group costs one pass over the table. A tag whose keys
    // alone do not fit is built on its own, over the budget.
    std::size_t memoryBudget = std::size_t(512) << 20;
    // Threads that build keys, sort and lay out tags, the calling thread
    // among them (1 to 64).
    int threads = 2;
    // Overall 0..100, called on the calling thread; reaches 100 exactly once,
    // when the file is in place.
    ProgressFn progress;
};

// Builds a new compound index file at `path` (temp file + rename, replacing
// any file there) holding `tags` in that order, with entries for every
// record of `table` (records marked deleted included) that passes the tag's
// FOR expression; a UNIQUE tag keeps the lowest record number of each key.
// Throws ExpressionError for a bad key or FOR expression and Error for a bad
// or repeated tag name, both before touching the file; Error otherwise.
void buildCompoundIndex(Table& table, const std::filesystem::path& path,
                        const std::vector<TagDefinition>& tags, const BuildOptions& options = {});

}  // namespace xbase
