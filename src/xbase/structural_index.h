#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_io.h"
#include "index_file.h"
#include "index_key.h"
#include "index_stamp.h"
#include "pending_key_changes.h"
#include "tag_filter.h"

namespace xbase {

// Hands each record of the table, as written now, to a function in record
// number order until it returns false.
using RecordScan = std::function<void(const std::function<bool(const RecordView&)>&)>;

// The compound index that belongs to a table (same base name, .CDX), with a
// key builder for each of its tags, kept up as records are written.
class StructuralIndex {
public:
    enum class State { None, Open, Damaged, Stale };

    // Where the table's structural index lives (an existing file in any
    // letter case, else the name to create).
    static std::filesystem::path pathFor(const std::filesystem::path& table);

    // Opens the index next to the table when there is one. A file that cannot
    // be read, or whose key expressions do not fit the table, gives the
    // Damaged state. One that cannot show it was made current with `table`
    // (its stamp names another state, or writes were under way when it was
    // last left) gives Stale; so does one older than its table, for indexes
    // of tables that carry no generation. Neither throws.
    static StructuralIndex open(const std::filesystem::path& table, const RecordLayout& layout,
                                const CodePage& codePage, bool writable, const TableState& state);

    State state() const { return state_; }
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& path() const { return path_; }
    bool isOpen() const { return state_ == State::Open; }

    std::size_t tagCount() const { return keys_.size(); }
    const TagInfo& tag(std::size_t i) const { return file_->tag(i); }
    // The tags the file names, also while it is stale (for the rebuild).
    const std::vector<TagInfo>& definitions() const { return definitions_; }
    std::optional<std::size_t> findTag(std::string_view name) const;
    const KeyBuilder& keyBuilder(std::size_t i) const { return keys_[i]; }
    IndexFile& file() { return *file_; }

    // Keeps every tag right for a record written from `before` (null for a
    // new record) to `after`: entries follow the record's key and its FOR
    // condition. When the record holding a UNIQUE tag's key gives it up, the
    // next record with that key takes its place, found through `records`.
    void recordWritten(std::uint32_t recNo, const char* before, const char* after,
                       MemoReader const* memos, const RecordScan& records);
    // While deferred, key changes are gathered and applied in key order when
    // deferring ends, at flush(), before any read (applyDeferred()), and when
    // they grow past a memory limit. UNIQUE tags are kept up at once.
    void setDeferred(bool on);
    void applyDeferred();
    void flush();
    // Before the first change to the table or the index after they were last
    // in step: from here until stampCurrent(), a kill leaves the index stale.
    void markInFlux();
    // After the table and the index are both written: the index is current
    // with this state of its table (and newer than it, for file times).
    void stampCurrent(const TableState& state);
    void close();

private:
    // Why the index cannot be trusted for this state of the table; empty
    // when it can.
    std::string whyStale(const std::filesystem::path& table, const TableState& state) const;
    // Names a numeric or date tag whose keys are text; empty when none is.
    std::string textKeyedTag();
    void removeEntry(std::size_t tag, const std::string& key, std::uint32_t recNo,
                     const RecordScan& records);
    void insertEntry(std::size_t tag, const std::string& key, std::uint32_t recNo);
    bool deferrable(std::size_t tag) const { return pending_ && !file_->tag(tag).unique; }

    State state_ = State::None;
    std::string problem_;
    std::filesystem::path path_;
    std::unique_ptr<IndexFile> file_;
    File stampFile_;
    bool inFlux_ = false;
    std::vector<KeyBuilder> keys_;
    std::vector<TagFilter> filters_;  // each tag's FOR condition
    std::vector<TagInfo> definitions_;
    std::optional<PendingKeyChanges> pending_;  // while deferred
};

}  // namespace xbase
