#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cdx_writer.h"

namespace xbase {

class IndexFile;
namespace cdx {
class TagTree;
struct KeyChange;
struct TreePosition;
}  // namespace cdx

// A position in one tag of an open index: the entry (key, record number) it
// stands on. Entries run in ascending key order, equal keys by record number,
// in a descending tag too (its orders walk them backwards).
// When the index changes under a cursor, next() and prior() go on from the
// entry the cursor last stood on, as if it were still there.
class TagCursor {
public:
    TagCursor() = default;

    // Each returns whether the cursor now stands on an entry; when not, the
    // cursor is invalid (off either end).
    bool first();
    bool last();
    bool next();
    bool prior();
    // The first entry whose key, over the first key.size() bytes, is not less
    // than `key` (a key shorter than the tag's compares as a prefix).
    bool seek(std::string_view key);
    // Exactly this entry; false (and invalid) when it is not in the tag.
    bool seekEntry(std::string_view key, std::uint32_t recNo);

    bool valid() const { return valid_; }
    // The whole key, the tag's key length in bytes.
    std::string_view key() const { return key_; }
    std::uint32_t recNo() const { return recNo_; }

private:
    friend class IndexFile;
    TagCursor(IndexFile* file, std::size_t tag) : file_(file), tag_(tag) {}
    // The tag's tree; null when the cursor has none.
    cdx::TagTree* tree() const;
    // Stands on the entry at `at`, or becomes invalid when it is null.
    bool standOn(const cdx::TreePosition* at);
    bool invalidate();

    IndexFile* file_ = nullptr;
    std::size_t tag_ = 0;
    bool valid_ = false;
    std::string key_;
    std::uint32_t recNo_ = 0;
    // Where the entry was found, and the index's change count then.
    std::uint32_t leaf_ = 0;
    std::size_t slot_ = 0;
    std::uint64_t seenChanges_ = 0;
};

// An open compact index file: a compound index (CDX, many named tags) or a
// stand-alone one (IDX, one key). Reading checks every page it decodes and
// throws Error(Format) on anything inconsistent; it never reads or writes
// outside the file. Changes stay in memory until flush() (the destructor
// flushes too, ignoring failures).
//
// The file does not record a tag's trailing byte (the one that pads its keys,
// left out of them on the page): it follows from the type of the key
// expression, so open() asks the caller for each tag, and gives ' ' when not
// told. Tags made by addTag() or createSingle() keep the one they were
// given. A stand-alone index's one tag is named after the file (its stem,
// upper case).
class IndexFile {
public:
    using TrailByteOf = std::function<char(const TagInfo& tag)>;

    // Throws Error(Format) when the header, the tag directory or a tag's
    // header cannot be read as a compact index; Error(Io) when the file cannot
    // be opened. Errors from `trailByteOf` pass through.
    static std::unique_ptr<IndexFile> open(const std::filesystem::path& path, bool writable,
                                           const TrailByteOf& trailByteOf = {});
    // A new, empty stand-alone index with one key, replacing any file there.
    static std::unique_ptr<IndexFile> createSingle(const std::filesystem::path& path,
                                                   const TagInfo& key);

    ~IndexFile();

    const std::filesystem::path& path() const;
    bool isCompound() const;
    std::size_t tagCount() const;
    const TagInfo& tag(std::size_t i) const;
    // Tag by name, ignoring case.
    std::optional<std::size_t> findTag(std::string_view name) const;

    TagCursor cursor(std::size_t tag);

    // The memory the decoded pages may keep (64 MB unless set), and what
    // they keep now. A smaller budget takes effect at once.
    void setCacheBudget(std::size_t bytes);
    std::size_t cacheBytes() const;
    // Estimated share of the tag's entries before this one, 0 to 1, read off
    // the tree without walking it.
    double shareBefore(std::size_t tag, std::string_view key, std::uint32_t recNo);

    // Key upkeep; `key` is exactly the tag's key length. Inserting an entry
    // that is there already changes nothing; remove() returns whether the
    // entry was there.
    void insert(std::size_t tag, std::string_view key, std::uint32_t recNo);
    bool remove(std::size_t tag, std::string_view key, std::uint32_t recNo);
    // Many changes at once, sorted by (key, record number), at most one an
    // entry: the same as inserting and removing them one by one, but each
    // leaf is read and written once.
    void apply(std::size_t tag, const std::vector<cdx::KeyChange>& changes);

    // Adds a tag filled from sorted entries, or replaces the tag of that name
    // (compound index only). Tag numbers of the other tags keep their order.
    // The entries are the ones the tag holds: its FOR expression and UNIQUE
    // flag are the caller's to apply.
    void addTag(const TagInfo& tag, const SortedEntries& entries);
    void removeTag(std::string_view name);

    // Writes every changed page.
    void flush();
    // Counts changes, so cursors notice them.
    std::uint64_t changeCount() const;

private:
    friend class TagCursor;
    struct Impl;
    explicit IndexFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

}  // namespace xbase
