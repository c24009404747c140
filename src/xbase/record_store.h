#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "file_io.h"
#include "record_view.h"

namespace xbase {

// The records of a DBF file as fixed-size slots after the header. Reads come
// through a small read-ahead cache; records appended at the end are gathered
// in memory and written in large pieces by flush().
class RecordStore {
public:
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    RecordStore(File& file, std::uint32_t headerLength, std::uint32_t recordLength,
                std::uint32_t count);

    // Called before any record bytes go to the file: whatever those records
    // refer to (their memo blocks) must be there first.
    void setBeforeFileWrite(std::function<void()> fn) { beforeFileWrite_ = std::move(fn); }

    std::uint32_t count() const { return count_; }
    std::uint32_t recordLength() const { return recordLength_; }

    // Copies record n (1-based, n <= count()) into out.
    void read(std::uint32_t n, char* out);
    // Overwrites record n (n <= count()), or appends when n == count() + 1.
    void write(std::uint32_t n, const char* in);
    // Writes gathered appends and the end-of-file mark.
    void flush();
    bool hasPendingAppends() const { return !pending_.empty(); }
    // Drops every record.
    void clear();
    // Calls fn for every record, from a read-only mapping of the file.
    // flush() must have run.
    void scan(const std::function<bool(const char* record, std::uint32_t recNo)>& fn) const;

private:
    std::uint64_t offsetOf(std::uint32_t n) const {
        return headerLength_ + std::uint64_t(n - 1) * recordLength_;
    }
    void fillCache(std::uint32_t n);

    static constexpr std::size_t kCacheBytes = 64 * 1024;
    static constexpr std::size_t kPendingLimit = 4u << 20;

    File& file_;
    std::function<void()> beforeFileWrite_;
    std::uint32_t headerLength_;
    std::uint32_t recordLength_;
    std::uint32_t count_;
    std::uint32_t written_;  // records that are in the file; the rest are pending
    std::vector<char> pending_;
    std::uint32_t cacheFirst_ = 0;
    std::uint32_t cacheCount_ = 0;
    std::uint32_t lastRead_ = 0;  // to tell a sequential read from a jump
    // A read-only mapping of the records written when it was made.
    const char* jumpMap_ = nullptr;
    std::uint64_t jumpMapLength_ = 0;
    void mapForJumps();
    void unmapJumps();
    std::vector<char> cache_;
};

}  // namespace xbase
