// Engine benchmark: appends address records with their memos, counts a
// query by a full scan, goes to records in no order, and packs, at the record counts given on the
// command line. Prints records per second and peak memory; never fails.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "address_table.h"
#include "bench_clock.h"
#include "xbase/expression.h"
#include "xbase/table.h"

namespace fs = std::filesystem;
using vm::bench::Clock;
using vm::bench::peakMemoryMiB;
using vm::bench::secondsSince;

namespace {

void run(std::uint32_t count, const fs::path& dir) {
    fs::create_directories(dir);
    const fs::path path = dir / ("bench" + std::to_string(count) + ".dbf");
    for (const char* ext : {".dbf", ".fpt"}) {
        fs::remove(dir / ("bench" + std::to_string(count) + ext));
    }
    std::printf("== %u records ==\n", count);
    double appendSeconds = 0;
    {
        auto start = Clock::now();
        xbase::Table table = xbase::Table::create(path, vm::bench::addressFields());
        appendSeconds = secondsSince(start);
        appendSeconds += vm::bench::appendAddresses(table, count);
    }
    std::printf("append (with memos, no indexes): %.3f s, %.0f records/s\n", appendSeconds,
                count / appendSeconds);
    xbase::Table table = xbase::Table::open(path);
    const char* queryText = "UPPER(LNAME)=\"JO\" .and. !ISDEL";
    auto query = xbase::Expression::compile(queryText, table.layout(), table.codePage());
    double best = 1e9;
    std::uint64_t matches = 0;
    for (int round = 0; round < 5; ++round) {
        matches = 0;
        auto start = Clock::now();
        table.scan([&](const xbase::RecordView& record) {
            if (query.evaluateLogical(record)) ++matches;
            return true;
        });
        best = std::min(best, secondsSince(start));
    }
    std::printf("count %s: %llu matches, best of 5 %.3f s, %.0f records/s\n", queryText,
                static_cast<unsigned long long>(matches), best, count / best);

    // Records in no order, as a seek or a walk through an index reads them.
    std::mt19937 rng(2024);
    std::vector<std::uint32_t> jumps(100000);
    for (std::uint32_t& n : jumps) n = 1 + rng() % count;
    best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        for (std::uint32_t n : jumps) table.go(n);
        best = std::min(best, secondsSince(start));
    }
    std::printf("go to %zu records in no order: best of 5 %.3f s, %.0f records/s\n", jumps.size(),
                best, jumps.size() / best);

    for (std::uint32_t n = 1; n <= count; n += 20) {
        table.go(n);
        table.deleteRecord();
    }
    table.flush();
    auto start = Clock::now();
    table.pack();
    double packSeconds = secondsSince(start);
    std::printf("pack (every 20th deleted, memos compacted): %.3f s, %.0f records/s, %u left\n",
                packSeconds, count / packSeconds, table.recordCount());
    table.close();
    for (const char* ext : {".dbf", ".fpt"}) {
        fs::remove(dir / ("bench" + std::to_string(count) + ext));
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir = fs::temp_directory_path() / "velmontra-bench";
    std::vector<std::uint32_t> counts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else {
            counts.push_back(static_cast<std::uint32_t>(std::stoul(a)));
        }
    }
    if (counts.empty()) counts = {100000, 1000000};
    try {
        for (std::uint32_t count : counts) run(count, dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    std::printf("peak memory: %ld MiB\n", peakMemoryMiB());
    return 0;
}
