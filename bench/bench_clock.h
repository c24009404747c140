#pragma once
// Timing and memory figures the benchmarks share.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace vm::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The process's peak resident memory so far.
inline long peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The process's own memory now, apart from the pages of files it maps
// (reading a table in index order maps it, and the pages read count in the
// resident size though the system can drop them at will).
inline long ownMemoryMiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "RssAnon: %ld kB", &kilobytes) == 1) break;
    }
    std::fclose(status);
    return kilobytes / 1024;
}

}  // namespace vm::bench
