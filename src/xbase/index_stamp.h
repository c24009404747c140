#pragma once

#include <cstdint>
#include <optional>

namespace xbase {

class File;

// The table state a structural index was last made current with: the
// table's generation and record count. A compound index carries it in
// reserved bytes of its header; the table opens the index only when its own
// state matches, whatever the file times say.
struct TableState {
    std::uint32_t generation = 0;
    std::uint32_t recordCount = 0;

    bool operator==(const TableState&) const = default;
};

struct IndexStamp {
    TableState state;
    // Set while writes are under way: the index and table may disagree until
    // the stamp is written again at the next flush.
    bool inFlux = false;
};

namespace index_stamp {

// The stamp of an open index file, or none when it carries none (made by
// another program, or damaged there).
std::optional<IndexStamp> read(const File& index);
void write(File& index, const IndexStamp& stamp);

}  // namespace index_stamp

}  // namespace xbase
