#pragma once

#include <cstddef>
#include <cstdint>

namespace xbase {

// A read-only mapping of an open file whose reads survive the file being cut
// short by another program: a read of pages the file no longer has reports
// failure instead of ending the process with SIGBUS. Reads through it cost
// no system call, which scattered reads (a walk through an index) need.
class GuardedMap {
public:
    GuardedMap() = default;
    GuardedMap(const GuardedMap&) = delete;
    GuardedMap& operator=(const GuardedMap&) = delete;
    ~GuardedMap() { unmap(); }

    // Maps the first `length` bytes of the file; false when the system
    // refuses (reads then fall back to other means).
    bool map(int descriptor, std::uint64_t length);
    void unmap();
    std::uint64_t length() const { return length_; }

    // Copies n bytes from `offset`; false when they lie beyond the mapping or
    // the file no longer holds them.
    bool copy(std::uint64_t offset, void* out, std::size_t n) const;

private:
    const char* base_ = nullptr;
    std::uint64_t length_ = 0;
};

}  // namespace xbase
