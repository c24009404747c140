#include "record_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "error.h"

namespace xbase {

RecordStore::RecordStore(File& file, std::uint32_t headerLength, std::uint32_t recordLength,
                         std::uint32_t count)
    : file_(file),
      headerLength_(headerLength),
      recordLength_(recordLength),
      count_(count),
      written_(count) {}

void RecordStore::fillCache(std::uint32_t n) {
    std::uint32_t per = std::max<std::uint32_t>(1, kCacheBytes / recordLength_);
    std::uint32_t first = ((n - 1) / per) * per + 1;
    std::uint32_t take = std::min(per, written_ - first + 1);
    cache_.resize(std::size_t(take) * recordLength_);
    file_.readExactly(offsetOf(first), cache_.data(), cache_.size());
    cacheFirst_ = first;
    cacheCount_ = take;
}

void RecordStore::read(std::uint32_t n, char* out) {
    if (n == 0 || n > count_) throw Error(Error::Kind::State, "No such record");
    if (n > written_) {
        std::memcpy(out, pending_.data() + std::size_t(n - written_ - 1) * recordLength_,
                    recordLength_);
        return;
    }
    const bool cached = n >= cacheFirst_ && n < cacheFirst_ + cacheCount_;
    const bool sequential = n == lastRead_ + 1 || n + 1 == lastRead_;
    lastRead_ = n;
    if (!cached && !sequential) {
        // A jump (a seek, a walk through an index): just the record, from a
        // mapping of the file, so scattered reads cost neither a block each
        // nor a system call each.
        const std::uint64_t end = offsetOf(n) + recordLength_;
        if (end > jumpMapLength_) mapForJumps();
        if (end <= jumpMapLength_) {
            std::memcpy(out, jumpMap_ + offsetOf(n), recordLength_);
        } else {
            file_.readExactly(offsetOf(n), out, recordLength_);
        }
        return;
    }
    if (!cached) fillCache(n);
    std::memcpy(out, cache_.data() + std::size_t(n - cacheFirst_) * recordLength_, recordLength_);
}

void RecordStore::write(std::uint32_t n, const char* in) {
    if (n == 0 || n > count_ + 1) throw Error(Error::Kind::State, "No such record");
    if (n == count_ + 1) {
        pending_.insert(pending_.end(), in, in + recordLength_);
        ++count_;
        if (pending_.size() >= kPendingLimit) flush();
        return;
    }
    if (n > written_) {
        std::memcpy(pending_.data() + std::size_t(n - written_ - 1) * recordLength_, in,
                    recordLength_);
        return;
    }
    if (beforeFileWrite_) beforeFileWrite_();
    file_.writeAt(offsetOf(n), in, recordLength_);
    if (n >= cacheFirst_ && n < cacheFirst_ + cacheCount_) {
        std::memcpy(cache_.data() + std::size_t(n - cacheFirst_) * recordLength_, in,
                    recordLength_);
    }
}

void RecordStore::flush() {
    if (!pending_.empty()) {
        if (beforeFileWrite_) beforeFileWrite_();
        file_.writeAt(offsetOf(written_ + 1), pending_.data(), pending_.size());
        written_ = count_;
        pending_.clear();
    }
    const char eof = 0x1A;
    file_.writeAt(offsetOf(count_ + 1), &eof, 1);
}

void RecordStore::mapForJumps() {
    unmapJumps();
    const std::uint64_t length = offsetOf(written_ + 1);
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file_.descriptor(), 0);
    if (map == MAP_FAILED) return;  // reads fall back to the file
    jumpMap_ = static_cast<const char*>(map);
    jumpMapLength_ = length;
}

void RecordStore::unmapJumps() {
    if (jumpMap_) ::munmap(const_cast<char*>(jumpMap_), jumpMapLength_);
    jumpMap_ = nullptr;
    jumpMapLength_ = 0;
}

RecordStore::~RecordStore() {
    unmapJumps();
}

void RecordStore::clear() {
    unmapJumps();  // before the file shrinks under the mapping
    pending_.clear();
    count_ = written_ = 0;
    cacheFirst_ = cacheCount_ = 0;
    file_.truncate(headerLength_);
    flush();
}

void RecordStore::scan(const std::function<bool(const char*, std::uint32_t)>& fn) const {
    // Mapped a window at a time, so a scan of a large table keeps a bounded
    // number of its pages resident.
    constexpr std::uint64_t kWindowBytes = 32u << 20;
    const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint32_t perWindow =
        static_cast<std::uint32_t>(std::max<std::uint64_t>(1, kWindowBytes / recordLength_));
    for (std::uint32_t first = 1; first <= written_;) {
        const std::uint32_t count = std::min(perWindow, written_ - first + 1);
        const std::uint64_t begin = offsetOf(first);
        const std::uint64_t mapStart = begin / page * page;
        const std::uint64_t length = begin - mapStart + std::uint64_t(count) * recordLength_;
        void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file_.descriptor(),
                           static_cast<off_t>(mapStart));
        if (map == MAP_FAILED) {
            throw Error(Error::Kind::Io, "Cannot map " + file_.path().string() + " for reading");
        }
        struct Unmap {
            void* p;
            std::uint64_t n;
            ~Unmap() { ::munmap(p, n); }
        } unmap{map, length};
        ::madvise(map, length, MADV_SEQUENTIAL);
        const char* p = static_cast<const char*>(map) + (begin - mapStart);
        for (std::uint32_t n = first; n < first + count; ++n, p += recordLength_) {
            if (!fn(p, n)) return;
        }
        first += count;
    }
}

}  // namespace xbase
