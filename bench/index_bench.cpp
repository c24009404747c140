// Index benchmark: builds the 26 address tags of a generated table at the
// record counts given on the command line and prints time, index size and
// peak memory. The same rows go to a CSV file for index_bench_sqlite.py,
// which does the same work in SQLite; figures for it to compare against are
// appended to DIR/index_bench.tsv (records, measurement, value).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "address_table.h"
#include "bench_clock.h"
#include "core/address_schema.h"
#include "xbase/tag_build.h"

namespace fs = std::filesystem;
using vm::bench::Clock;
using vm::bench::peakMemoryMiB;
using vm::bench::secondsSince;

namespace {

std::string csvField(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// One CSV row per record, the columns in the table's field order.
void writeCsvRow(std::ofstream& out, const vm::bench::AddressRecord& r) {
    const std::string* values[] = {&r.lname, &r.fname,   &r.middle,  &r.prefix, &r.title,
                                   &r.org,   &r.street,  &r.street2, &r.city,   &r.state,
                                   &r.zip,   &r.country, &r.date,    &r.phone,  &r.phone2,
                                   &r.fax,   &r.email,   &r.codes,   &r.user1,  &r.user2};
    for (const std::string* v : values) out << csvField(*v) << ',';
    out << (r.isdel ? "1" : "0") << ',' << csvField(r.tag) << ',' << csvField(r.memo) << '\n';
}

// Makes the table and its CSV twin in a child process, so this process's
// peak memory is the index build's own.
void makeTable(const fs::path& dbf, const fs::path& csv, std::uint32_t count) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int status = 0;
        try {
            std::ofstream out(csv, std::ios::binary | std::ios::trunc);
            out << "lname,fname,middle,prefix,title,org,street,street2,city,state,zip,country,"
                   "date,phone,phone2,fax,email,codes,user1,user2,isdel,tag,memo\n";
            xbase::Table table = xbase::Table::create(dbf, vm::bench::addressFields());
            const double seconds = vm::bench::appendAddresses(
                table, count, [&](const vm::bench::AddressRecord& r) { writeCsvRow(out, r); });
            std::printf("table made: %u records appended in %.3f s\n", count, seconds);
            if (!out) status = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "making the table failed: %s\n", e.what());
            status = 1;
        }
        std::fflush(stdout);
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("making the table failed");
    }
}

struct Results {
    std::ofstream out;
    void add(std::uint32_t count, const char* measure, double value) {
        out << count << '\t' << measure << '\t' << value << '\n';
        out.flush();
    }
};

// -- Work through the tags, mirroring index_bench_sqlite.py ----------------

// 10,000 seeks in the LNAME order for upper-case last-name prefixes of one to
// four letters drawn at random from generated names.
std::optional<double> measureRandomSeeks(const fs::path& dbf, std::uint32_t /*count*/) {
    vm::bench::AddressGenerator names(2024);
    std::mt19937 rng(1997);
    std::vector<std::string> prefixes;
    for (int i = 0; i < 10000; ++i) {
        std::string name = names.next().lname.substr(0, 1 + rng() % 4);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        prefixes.push_back(name);
    }
    xbase::Table table = xbase::Table::open(dbf);
    if (table.setOrder("LNAME") == 0) throw std::runtime_error("no LNAME tag");
    int found = 0;
    const auto start = Clock::now();
    for (const std::string& prefix : prefixes) found += table.seek(prefix) ? 1 : 0;
    const double seconds = secondsSince(start);
    std::printf("  %d of %zu prefixes found\n", found, prefixes.size());
    return seconds;
}

// UPPER(LNAME)="JO" .and. !ISDEL counted by walking the LNAME order within
// the keys that start with JO.
std::optional<double> measureFilterCount(const fs::path& dbf, std::uint32_t /*count*/) {
    xbase::Table table = xbase::Table::open(dbf);
    const auto start = Clock::now();
    table.setOrder("LNAME");
    table.setScope("JO", "JO");
    table.setQuery("!ISDEL");
    std::uint32_t n = 0;
    for (table.first(); !table.eof(); table.next()) ++n;
    const double seconds = secondsSince(start);
    std::printf("  %u counted\n", n);
    return seconds;
}

// 100,000 appended generated records with all 26 tags kept up, written when
// the table closes.
std::optional<double> measureAppendsWithTags(const fs::path& dbf, std::uint32_t /*count*/) {
    xbase::Table table = xbase::Table::open(dbf);
    if (table.indexState() != xbase::IndexState::Open) throw std::runtime_error("no index");
    return vm::bench::appendAddresses(table, 100000);
}

void run(std::uint32_t count, const fs::path& dir, Results& results) {
    const std::string base = "index" + std::to_string(count);
    const fs::path dbf = dir / (base + ".dbf"), cdx = dir / (base + ".cdx");
    const fs::path csv = dir / ("addresses" + std::to_string(count) + ".csv");
    for (const fs::path& p : {dbf, cdx, dir / (base + ".fpt")}) fs::remove(p);
    std::printf("== %u records ==\n", count);
    makeTable(dbf, csv, count);

    xbase::Table table = xbase::Table::open(dbf);
    const auto start = Clock::now();
    table.createIndex(vm::addressTags());
    const double seconds = secondsSince(start);
    const double megabytes = static_cast<double>(fs::file_size(cdx)) / 1e6;
    std::printf("build %zu tags: %.3f s, %.0f records/s, index %.1f MB, peak memory %ld MiB\n",
                vm::addressTags().size(), seconds, count / seconds, megabytes, peakMemoryMiB());
    results.add(count, "build_tags", seconds);
    results.add(count, "index_mb", megabytes);
    table.close();

    const std::pair<const char*, std::optional<double>> throughTags[] = {
        {"random_seeks", measureRandomSeeks(dbf, count)},
        {"filter_count", measureFilterCount(dbf, count)},
        {"appends_with_tags", measureAppendsWithTags(dbf, count)},
    };
    for (const auto& [name, value] : throughTags) {
        if (value) {
            std::printf("%s: %.3f s\n", name, *value);
            results.add(count, name, *value);
        }
    }
    for (const fs::path& p : {dbf, cdx, dir / (base + ".fpt")}) fs::remove(p);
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
        fs::create_directories(dir);
        Results results{std::ofstream(dir / "index_bench.tsv", std::ios::trunc)};
        // Smallest first: the peak memory figure is the largest so far.
        std::sort(counts.begin(), counts.end());
        for (std::uint32_t count : counts) run(count, dir, results);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
