// List maintenance benchmark: COUNT generated addresses with the program's
// 26 tags; the ZIP count over the records not flagged deleted, and a search
// and replace that rewrites the city of every tenth record (all 26 tags kept
// up), RUNS times each. Prints each run and the medians.
//
//   bulk_bench [COUNT] [--runs N] [--dir DIR]
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "address_table.h"
#include "bench_clock.h"
#include "core/address_schema.h"
#include "maintenance/bulk/replace_values.h"
#include "maintenance/bulk/zip_count.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using vm::bench::Clock;
using vm::bench::secondsSince;

namespace {

// Every tenth record's city, switched back and forth by the runs.
const char* const kCities[2] = {"Bulkton", "Bulkville"};

void markEveryTenth(const std::filesystem::path& path) {
    xbase::Table table = xbase::Table::open(path);
    const std::size_t city = table.requireField("CITY");
    table.setBulkWrite(true);
    for (std::uint32_t r = 10; r <= table.recordCount(); r += 10) {
        table.go(r);
        table.setString(city, kCities[0]);
        table.commit();
    }
    table.setBulkWrite(false);
    table.createIndex(vm::addressTags());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t count = 1'000'000;
    int runs = 3;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmontra-bulk-bench";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else {
            count = std::uint32_t(std::strtoul(argv[i], nullptr, 10));
        }
    }
    QCoreApplication app(argc, argv);
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "ADDRESSES.DBF";
    auto start = Clock::now();
    if (!vm::bench::makeAddressTableApart(path, count, {}, markEveryTenth)) {
        std::fprintf(stderr, "bulk_bench: the address table could not be made\n");
        return 1;
    }
    std::printf("%u records with %zu tags made in %.1f s\n", count, vm::addressTags().size(),
                secondsSince(start));

    xbase::Table table = xbase::Table::open(path);
    table.setShowDeleted(false);
    table.setQuery("!ISDEL");
    std::vector<double> zipSeconds, replaceSeconds;
    for (int run = 0; run < runs; ++run) {
        start = Clock::now();
        const std::optional<vm::ZipTally> tally = vm::ZipCountRun(table).run();
        const QStringList lines = tally->reportLines();
        zipSeconds.push_back(secondsSince(start));

        vm::ReplaceSettings s;
        s.field = "CITY";
        s.fieldCaption = "City";
        s.exactMatch = true;
        s.caseSensitive = false;
        s.find = kCities[run % 2];
        s.replaceWith = kCities[(run + 1) % 2];
        start = Clock::now();
        const vm::ReplaceResult result = vm::SearchReplaceRun(table, s, "").run();
        table.flush();
        replaceSeconds.push_back(secondsSince(start));
        std::printf("run %d: ZIP count %.3f s (%lld lines), replace %.3f s (%u records)\n", run + 1,
                    zipSeconds.back(), static_cast<long long>(lines.size()), replaceSeconds.back(),
                    result.replaced);
    }
    // The tags must agree with the records after the runs.
    table.setQuery("");
    table.setOrder("CITY");
    const std::string last = QString::fromLatin1(kCities[runs % 2]).toUpper().toStdString();
    const bool seekable = table.seek(last) && table.getString("CITY") == kCities[runs % 2];
    std::printf(
        "median of %d: ZIP count %.3f s (target < 2 s), replace of 10%% %.3f s "
        "(target < 5 s); %s\n",
        runs, median(zipSeconds), median(replaceSeconds),
        seekable ? "the CITY tag finds the new value" : "THE CITY TAG IS WRONG");
    table.close();
    return seekable ? 0 : 1;
}
