#include "record_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "error.h"

namespace xbase {

RecordStore::RecordStore(File& file, std::uint32_t headerLength, std::uint32_t recordLength,
                         std::uint32_t count)
    : file_(file),
      headerLength_(headerLength),
      recordLength_(recordLength),
      count_(count),
      written_(count),
      readAhead_(recordLength, kReadAheadBytes, 1),
      jumps_(recordLength, kJumpWindowBytes, kJumpWindows) {
    char mark = 0;
    endMarked_ = file_.readAt(offsetOf(count_ + 1), &mark, 1) == 1 && mark == 0x1A;
}

std::uint32_t RecordStore::readRecords(std::uint32_t first, std::uint32_t count, char* out) const {
    const std::size_t got = file_.readAt(offsetOf(first), out, std::size_t(count) * recordLength_);
    return static_cast<std::uint32_t>(got / recordLength_);
}

void RecordStore::cutShort(std::uint32_t n) const {
    throw Error(Error::Kind::Format, "The table " + file_.path().string() +
                                         " was cut short: record " + std::to_string(n) + " of " +
                                         std::to_string(count_) + " is no longer in the file");
}

void RecordStore::read(std::uint32_t n, char* out) {
    if (n == 0 || n > count_) throw Error(Error::Kind::State, "No such record");
    if (n > written_) {
        std::memcpy(out, pending_.data() + std::size_t(n - written_ - 1) * recordLength_,
                    recordLength_);
        return;
    }
    const bool sequential = n == lastRead_ + 1 || n + 1 == lastRead_;
    lastRead_ = n;
    const char* held = readAhead_.find(n);
    if (!held && !sequential && readMapped(n, out)) return;
    if (!held) held = jumps_.find(n);
    if (!held) {
        // Records read in turn come a large window at a time; a jump (a
        // seek, a walk through an index) reads only the few kilobytes around
        // its record, kept in case the walk comes back near it.
        auto reader = [this](std::uint32_t first, std::uint32_t count, char* into) {
            return readRecords(first, count, into);
        };
        held = (sequential ? readAhead_ : jumps_).load(n, written_, reader);
    }
    if (!held) cutShort(n);
    std::memcpy(out, held, recordLength_);
}

bool RecordStore::readMapped(std::uint32_t n, char* out) {
    const std::uint64_t end = offsetOf(n) + recordLength_;
    if (end > jumpMap_.length() && !jumpMap_.map(file_.descriptor(), offsetOf(written_ + 1))) {
        return false;
    }
    if (!jumpMap_.copy(offsetOf(n), out, recordLength_)) cutShort(n);
    return true;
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
    readAhead_.update(n, in);
    jumps_.update(n, in);
}

void RecordStore::flush() {
    if (!pending_.empty()) {
        if (beforeFileWrite_) beforeFileWrite_();
        file_.writeAt(offsetOf(written_ + 1), pending_.data(), pending_.size());
        written_ = count_;
        pending_.clear();
        endMarked_ = false;
    }
    if (endMarked_) return;
    const char eof = 0x1A;
    file_.writeAt(offsetOf(count_ + 1), &eof, 1);
    endMarked_ = true;
}

void RecordStore::clear() {
    jumpMap_.unmap();  // before the file shrinks under it
    pending_.clear();
    count_ = written_ = 0;
    readAhead_.clear();
    jumps_.clear();
    file_.truncate(headerLength_);
    endMarked_ = false;
    flush();
}

void RecordStore::scan(const std::function<bool(const char*, std::uint32_t)>& fn) {
    // The buffer is kept for the next scan; one started from inside fn
    // finds it taken and uses one of its own.
    std::vector<char> buffer = std::move(scanBuffer_);
    struct GiveBack {
        std::vector<char>& buffer;
        std::vector<char>& keeper;
        ~GiveBack() { keeper = std::move(buffer); }
    } giveBack{buffer, scanBuffer_};
    const std::uint32_t perWindow =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, kScanBytes / recordLength_));
    buffer.resize(std::size_t(perWindow) * recordLength_);
    for (std::uint32_t first = 1; first <= written_;) {
        const std::uint32_t count = std::min(perWindow, written_ - first + 1);
        const std::uint32_t got = readRecords(first, count, buffer.data());
        if (got < count) cutShort(first + got);
        const char* p = buffer.data();
        for (std::uint32_t n = first; n < first + count; ++n, p += recordLength_) {
            if (!fn(p, n)) return;
        }
        first += count;
    }
}

}  // namespace xbase
