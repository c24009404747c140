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
#include "codepage.h"
#include "error.h"
#include "field.h"
#include "record_view.h"

namespace xbase {

// Called with a percentage (0..100) while a long operation runs.
using ProgressFn = std::function<void(int percent)>;

struct CreateOptions {
    CodePage::Id codePage = CodePage::Id::Windows1252;
};

enum class OpenMode { ReadWrite, ReadOnly };

struct TagDefinition;

// What became of the structural index when the table opened.
enum class IndexState {
    None,     // the table has no index file
    Open,     // its tags are in use and kept up
    Damaged,  // the file cannot be read: its tags count as missing
    Stale,    // the table was written after it (a crash, another program)
};

// One DBF table with its memo file, opened exclusively. The table keeps a
// current record: reads and writes go to it; changes are written when the
// record is left, on commit(), flush() or close(). Text crosses this interface
// as UTF-8 and is stored in the table's code page.
class Table {
public:
    // Creates a new table (and its FPT memo file when a memo field is declared)
    // and opens it. Fails when the file exists.
    static Table create(const std::filesystem::path& path,
                        const std::vector<FieldDeclaration>& fields,
                        const CreateOptions& options = {});
    static Table open(const std::filesystem::path& path, OpenMode mode = OpenMode::ReadWrite);

    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;
    ~Table();

    void close();
    bool isOpen() const;

    // -- The file ---------------------------------------------------------
    const std::filesystem::path& path() const;
    // The memo file in use, empty when the table has none.
    std::filesystem::path memoPath() const;
    std::uint8_t version() const;
    std::string versionName() const;
    const CodePage& codePage() const;
    // The header's language byte: codePage() is Windows-1252 when it names
    // one we do not know (CodePage::knowsLanguageDriver).
    std::uint8_t languageDriver() const;
    const RecordLayout& layout() const;
    // Index of the named field, ignoring case.
    std::optional<std::size_t> fieldIndex(std::string_view name) const;
    // Same, throwing an Error naming the field when there is none.
    std::size_t requireField(std::string_view name) const;
    std::uint32_t recordCount() const;
    // Header flag: a structural (production) index belongs to the table.
    bool hasStructuralIndex() const;
    void setStructuralIndex(bool on);

    // -- Position ---------------------------------------------------------
    // Physical record number, 1-based; recordCount() + 1 when there is no
    // current record.
    std::uint32_t recNo() const;
    bool eof() const;
    bool bof() const;
    // Moves to a record number; a number outside 1..recordCount() leaves the
    // table with no current record.
    void go(std::uint32_t recNo);
    // Natural-order movement; records marked deleted are skipped while
    // showDeleted is off.
    void first();
    void last();
    void next();
    void prior();
    void setShowDeleted(bool show);
    bool showDeleted() const;

    // -- Query and switches -------------------------------------------------
    // Records for which the logical expression is false are skipped by every
    // movement. An empty text clears it. A text that does not compile (or is
    // not logical) throws ExpressionError and leaves the query as it was.
    void setQuery(std::string_view expression);
    const std::string& query() const;
    // Records that pass the query and the Deleted switch; counted once, then
    // kept up as records are written.
    std::uint32_t queryCount();
    // The same when it is counted already; nothing when queryCount() would
    // have to pass over the file.
    std::optional<std::uint32_t> countedMatches() const;
    // Exact off: a string compare stops at the right operand's length.
    void setExact(bool on);
    bool exact() const;
    // Evaluates a logical expression on the current record.
    bool evaluate(std::string_view expression) const;

    // -- The current record ------------------------------------------------
    // Character fields without trailing blanks; numbers as their trimmed text;
    // logicals "T"/"F" (empty when unset); dates "yyyymmdd"; memos their text.
    std::string getString(std::size_t field) const;
    std::string getString(std::string_view name) const { return getString(requireField(name)); }
    double getNumber(std::size_t field) const;
    bool getLogical(std::size_t field) const;
    bool getLogical(std::string_view name) const { return getLogical(requireField(name)); }
    std::string getMemo(std::size_t field) const;
    bool isDeleted() const;
    RecordView view() const;
    const MemoReader& memoReader() const;

    // Writing: each setter checks the value against the field (width, type,
    // code page) and throws an Error naming the field when it does not fit.
    void setString(std::size_t field, std::string_view utf8);
    void setString(std::string_view name, std::string_view utf8) {
        setString(requireField(name), utf8);
    }
    void setNumber(std::size_t field, double value);
    void setLogical(std::size_t field, bool value);
    void setDate(std::size_t field, std::string_view yyyymmdd);
    void setMemo(std::size_t field, std::string_view utf8);
    // Clears a field to blanks (an empty memo for memo fields).
    void clearField(std::size_t field);
    // Why setString() (setMemo() for a memo) would refuse this value, in the
    // words of its error; nothing when the value fits. Writes nothing, so a
    // whole record can be checked before its first byte is written.
    std::optional<std::string> refusal(std::size_t field, std::string_view utf8) const;

    // Appends a blank record and makes it current. It is written to the file
    // with its values when committed (it counts in recordCount() at once).
    void append();
    void deleteRecord();
    void recall();
    // Writes the current record's pending changes.
    void commit();
    // Drops the current record's pending changes (an appended record that was
    // never committed stays, blank).
    void revert();
    bool isModified() const;

    // -- Whole-table operations --------------------------------------------
    // Writes everything pending to the operating system.
    void flush();
    // While bulk writing is on, committed records are gathered in memory and
    // written in large pieces (and on flush() or close()); otherwise every
    // commit reaches the file at once.
    void setBulkWrite(bool on);
    // Removes every record and empties the memo file.
    void zap();
    // Removes the records marked deleted, through a temporary file and a
    // rename; the memo file is compacted the same way.
    void pack(const ProgressFn& progress = {});
    // Creates an empty table with the same fields, code page and version.
    void copyStructure(const std::filesystem::path& target) const;

    // -- Indexes and orders ---------------------------------------------------
    // The structural index (the table's base name with .CDX) opens with the
    // table and is kept up on every write; a pack or zap rebuilds it.
    IndexState indexState() const;
    // Why the index is damaged or stale; empty otherwise.
    std::string indexProblem() const;
    // The structural index's tags; none unless its state is Open.
    std::vector<TagInfo> tags() const;
    // The index file of the current order; empty in the natural order.
    std::filesystem::path indexPath() const;
    // Selects the tag of that name (ignoring case) as the order and returns its
    // order number, 1 for the first tag; 0 and the natural order when the
    // table has no such tag. An empty name selects the natural order.
    int setOrder(std::string_view tag);
    // By number; 0 is the natural order.
    void setOrder(int number);
    int order() const;
    std::string orderTag() const;
    // Where the current record stands in the current order, from 0 (first)
    // to 1 (last), estimated from the index's tree at once rather than
    // counted; in the natural order its record number tells. Nothing without
    // a current record. Scopes and the query are not taken into account.
    std::optional<double> orderPosition();

    // The memory the open indexes' decoded pages may keep, and what they
    // keep now. One pass over a long order needs only a few pages at a
    // time: a small budget keeps such a pass as small at a million records
    // as at a thousand. Seeks and writes do best with the default.
    static constexpr std::size_t kDefaultIndexCacheBudget = 64u << 20;
    void setIndexCacheBudget(std::size_t bytes);
    std::size_t indexCacheBytes() const;

    // Builds a new structural index with these tags, replacing any, and sets
    // the header's index flag. A bad key expression throws before anything
    // changes.
    void createIndex(const std::vector<TagDefinition>& tags, const ProgressFn& progress = {});
    // Adds a tag to the structural index (creating it when there is none), or
    // rebuilds the tag of that name with the new definition. The other tags
    // are rebuilt as they were.
    void createTag(std::string_view name, std::string_view expression,
                   const ProgressFn& progress = {});
    void createTag(const TagDefinition& tag, const ProgressFn& progress = {});
    // Rebuilds every tag of the structural index from its definition.
    void reindex(const ProgressFn& progress = {});
    // Closes the structural index; its file can then be deleted.
    void closeIndexes();

    // Looks a key up in the current order: UTF-8 text for character keys,
    // "T"/"F" for logical ones, the text of a number ("12.5", "-3") for
    // numeric ones and "yyyymmdd" (blank for the empty date) for dates; text
    // that cannot be such a key finds nothing. With Exact off a key matches every tag key
    // that starts with it; with Exact on it must match the whole key. On a
    // miss, SoftSeek on lands on the key that follows in the order (the next
    // greater one, the next smaller in a descending order), off leaves the
    // table at its end. Returns found().
    bool seek(std::string_view key);
    bool found() const;
    void setSoftSeek(bool on);
    bool softSeek() const;
    // Limits the current order to keys from `low` to `high`, given as for
    // seek() (each compared over its own length; empty leaves that end
    // open). Cleared when the order changes.
    void setScope(std::string_view low, std::string_view high);
    void clearScope();

    // A stand-alone index file with this key expression, created empty and
    // made the current order; addKey() adds the current record to it.
    void createSingleIndex(const std::filesystem::path& path, std::string_view expression);
    void addKey();
    // Closes the stand-alone index, deletes its file and returns to the
    // order that was current before it.
    void closeSingleIndex();

    // Calls fn for every record in physical order (deleted ones included) by
    // a fast sequential read; stops early when fn returns false. The current
    // record and its pending changes are written first.
    void scan(const std::function<bool(const RecordView&)>& fn);

    // Old and new bytes of a record as it is written; used by index upkeep.
    using WriteHook = std::function<void(std::uint32_t recNo, const char* before, const char* after,
                                         bool appended)>;
    void setWriteHook(WriteHook hook);

private:
    void reindexIfReadable(const ProgressFn& progress);

    struct Impl;
    explicit Table(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

}  // namespace xbase
