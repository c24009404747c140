#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "file_io.h"
#include "guarded_map.h"
#include "record_cache.h"
#include "record_view.h"

namespace xbase {

// The records of a DBF file as fixed-size slots after the header. Records
// read in turn come through a read-ahead window, a jump (a seek, a walk
// through an index) through a guarded mapping of the file, or a cache of
// small windows where the file cannot be mapped. A file that another
// program cuts short gives an Error, never a crash. Records appended at the
// end are gathered in memory and written in large pieces by flush().
class RecordStore {
public:
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    RecordStore(File& file, std::uint32_t headerLength, std::uint32_t recordLength,
                std::uint32_t count);

    // Called before any record bytes go to the file: whatever those records
    // refer to (their memo blocks) must be there first.
    void setBeforeFileWrite(std::function<void()> fn) { beforeFileWrite_ = std::move(fn); }

    std::uint32_t count() const { return count_; }
    std::uint32_t recordLength() const { return recordLength_; }

    // Copies record n (1-based, n <= count()) into out. Throws Error(Format)
    // when the file no longer holds it.
    void read(std::uint32_t n, char* out);
    // Overwrites record n (n <= count()), or appends when n == count() + 1.
    void write(std::uint32_t n, const char* in);
    // Writes gathered appends, and the end-of-file mark when it is missing.
    void flush();
    bool hasPendingAppends() const { return !pending_.empty(); }
    // Drops every record.
    void clear();
    // Calls fn for every record, read a large window at a time, until it
    // returns false. flush() must have run. Throws Error(Format) when the
    // file ends before the records do.
    void scan(const std::function<bool(const char* record, std::uint32_t recNo)>& fn);

private:
    std::uint64_t offsetOf(std::uint32_t n) const {
        return headerLength_ + std::uint64_t(n - 1) * recordLength_;
    }
    // Reads up to `count` records from `first` on; returns how many whole
    // records the file held.
    std::uint32_t readRecords(std::uint32_t first, std::uint32_t count, char* out) const;
    [[noreturn]] void cutShort(std::uint32_t n) const;
    // Reads a record through the mapping, made or grown as needed; false
    // when the file cannot be mapped.
    bool readMapped(std::uint32_t n, char* out);

    static constexpr std::size_t kReadAheadBytes = 64 * 1024;
    static constexpr std::size_t kJumpWindowBytes = 4 * 1024;
    static constexpr std::size_t kJumpWindows = 256;
    static constexpr std::size_t kScanBytes = 1u << 20;
    static constexpr std::size_t kPendingLimit = 4u << 20;

    File& file_;
    std::function<void()> beforeFileWrite_;
    std::uint32_t headerLength_;
    std::uint32_t recordLength_;
    std::uint32_t count_;
    std::uint32_t written_;  // records that are in the file; the rest are pending
    std::vector<char> pending_;
    // Whether the end-of-file mark follows the last record written. Only
    // then is nothing written to a file that was not changed: a table cut
    // short by another program is not lengthened again by a flush.
    bool endMarked_ = false;
    std::uint32_t lastRead_ = 0;  // to tell a sequential read from a jump
    RecordCache readAhead_;
    GuardedMap jumpMap_;  // records 1..written_ at the time it was made
    RecordCache jumps_;
    std::vector<char> scanBuffer_;  // kept between scans
};

}  // namespace xbase
