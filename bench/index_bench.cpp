// Index benchmark: builds the 26 address tags of a generated table at the
// record counts given on the command line and prints time, index size and
// peak memory; then seeks, a filtered count, 100,000 appends and 100,000
// edits with every tag kept up, and a churn of as many random edits as the
// file has records over 20 openings (the index's size against a rebuild).
// The same rows and edits go to CSV files for index_bench_sqlite.py, which
// does the same work in SQLite; figures for it to compare against are
// written to DIR/index_bench.tsv (records, measurement, value).
//
//   index_bench [--dir DIR] [--only MEASUREMENT]... [--reuse] [COUNT...]
//
// --reuse keeps the generated table in DIR and takes it from there next time.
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
#include <set>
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

// One field of one record set to a new value.
struct Edit {
    std::uint32_t recNo;
    std::string field;  // lower case, as the SQLite column
    std::string value;
};

// Writes the edits for the SQLite side: record number, column, value.
void saveEdits(const fs::path& path, const std::vector<Edit>& edits) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const Edit& e : edits)
        out << e.recNo << ',' << e.field << ',' << csvField(e.value) << '\n';
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// 100,000 last names (two tags each) spread evenly over the file.
std::vector<Edit> spreadNameEdits(std::uint32_t count) {
    vm::bench::AddressGenerator names(77);
    std::vector<Edit> edits;
    const std::uint32_t n = std::min<std::uint32_t>(100000, count);
    for (std::uint32_t i = 0; i < n; ++i) {
        edits.push_back({1 + static_cast<std::uint32_t>(std::uint64_t(i) * count / n), "lname",
                         names.next().lname});
    }
    return edits;
}

// Edits of indexed fields at random records, for the churn.
std::vector<Edit> randomEdits(std::uint32_t count, std::uint32_t n) {
    static const char* const fields[] = {"lname", "fname", "city", "zip",   "street",
                                         "email", "phone", "org",  "state", "codes"};
    vm::bench::AddressGenerator values(4242);
    std::mt19937 rng(31);
    std::vector<Edit> edits;
    edits.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const vm::bench::AddressRecord r = values.next();
        const std::string* pick[] = {&r.lname, &r.fname, &r.city, &r.zip,   &r.street,
                                     &r.email, &r.phone, &r.org,  &r.state, &r.codes};
        const std::size_t f = rng() % std::size(fields);
        edits.push_back({1 + static_cast<std::uint32_t>(rng() % count), fields[f], *pick[f]});
    }
    return edits;
}

// Applies edits by bulk writing, as search-and-replace or an import does;
// returns the seconds including the close that writes the index.
double applyEdits(const fs::path& dbf, const std::vector<Edit>& edits, std::size_t from,
                  std::size_t to) {
    const auto start = Clock::now();
    xbase::Table table = xbase::Table::open(dbf);
    if (table.indexState() != xbase::IndexState::Open) throw std::runtime_error("no index");
    table.setBulkWrite(true);
    for (std::size_t i = from; i < to; ++i) {
        table.go(edits[i].recNo);
        table.setString(table.requireField(edits[i].field), edits[i].value);
    }
    table.close();
    return secondsSince(start);
}

void copyTable(const std::string& from, const std::string& to, const fs::path& dir) {
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
        fs::copy_file(dir / (from + ext), dir / (to + ext), fs::copy_options::overwrite_existing);
    }
}

void removeTable(const std::string& base, const fs::path& dir) {
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) fs::remove(dir / (base + ext));
}

// Makes the table, its CSV twin and its 26 tags; with `reuse`, takes them
// from an earlier run when they are there.
void makeIndexedTable(std::uint32_t count, const fs::path& dir, bool reuse, Results& results) {
    const std::string base = "index" + std::to_string(count);
    const fs::path dbf = dir / (base + ".dbf"), cdx = dir / (base + ".cdx");
    const fs::path csv = dir / ("addresses" + std::to_string(count) + ".csv");
    if (reuse && fs::exists(dbf) && fs::exists(cdx) && fs::exists(csv)) {
        std::printf("reusing %s\n", dbf.c_str());
        return;
    }
    removeTable(base, dir);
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
}

// Every tag walked both ways must hold each record once.
void checkTags(const fs::path& dbf) {
    xbase::Table table = xbase::Table::open(dbf, xbase::OpenMode::ReadOnly);
    if (table.indexState() != xbase::IndexState::Open) throw std::runtime_error("index not open");
    table.setShowDeleted(true);
    for (const xbase::TagInfo& tag : table.tags()) {
        if (!tag.forExpression.empty()) continue;
        table.setOrder(tag.name);
        std::uint32_t up = 0, down = 0;
        for (table.first(); !table.eof(); table.next()) ++up;
        for (table.last(); !table.bof(); table.prior()) ++down;
        if (up != table.recordCount() || down != up) {
            throw std::runtime_error("tag " + tag.name + " walks " + std::to_string(up) + "/" +
                                     std::to_string(down) + " entries of " +
                                     std::to_string(table.recordCount()));
        }
    }
}

void run(std::uint32_t count, const fs::path& dir, const std::set<std::string>& only, bool reuse,
         Results& results) {
    std::printf("== %u records ==\n", count);
    makeIndexedTable(count, dir, reuse, results);
    const std::string base = "index" + std::to_string(count), work = "work" + std::to_string(count);
    const fs::path dbf = dir / (base + ".dbf"), workDbf = dir / (work + ".dbf");
    auto wanted = [&](const char* name) { return only.empty() || only.count(name) != 0; };
    auto report = [&](const char* name, double value) {
        std::printf("%s: %.3f s\n", name, value);
        results.add(count, name, value);
    };

    if (wanted("random_seeks")) report("random_seeks", *measureRandomSeeks(dbf, count));
    if (wanted("filter_count")) report("filter_count", *measureFilterCount(dbf, count));
    if (wanted("appends_with_tags")) {
        copyTable(base, work, dir);
        report("appends_with_tags", *measureAppendsWithTags(workDbf, count));
    }
    if (wanted("edits_with_tags")) {
        const std::vector<Edit> edits = spreadNameEdits(count);
        saveEdits(dir / ("edits" + std::to_string(count) + ".csv"), edits);
        copyTable(base, work, dir);
        report("edits_with_tags", applyEdits(workDbf, edits, 0, edits.size()));
        checkTags(workDbf);
    }
    if (wanted("churn")) {
        // A file edited for years: many openings, each with its share of the
        // edits, then the index's size against a fresh rebuild of it.
        const std::uint32_t openings = 20;
        const std::vector<Edit> edits = randomEdits(count, count);
        saveEdits(dir / ("churn" + std::to_string(count) + ".csv"), edits);
        copyTable(base, work, dir);
        const fs::path workCdx = dir / (work + ".cdx");
        double seconds = 0;
        for (std::uint32_t i = 0; i < openings; ++i) {
            seconds += applyEdits(workDbf, edits, edits.size() * i / openings,
                                  edits.size() * (i + 1) / openings);
        }
        const double churned = static_cast<double>(fs::file_size(workCdx)) / 1e6;
        checkTags(workDbf);
        xbase::Table(xbase::Table::open(workDbf)).reindex();
        const double rebuilt = static_cast<double>(fs::file_size(workCdx)) / 1e6;
        std::printf("churn: %u edits in %u openings, index %.1f MB, rebuilt %.1f MB (%.2fx)\n",
                    count, openings, churned, rebuilt, churned / rebuilt);
        report("churn", seconds);
        results.add(count, "churn_index_mb", churned);
        results.add(count, "churn_ratio", churned / rebuilt);
    }
    removeTable(work, dir);
    if (!reuse) removeTable(base, dir);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir = fs::temp_directory_path() / "velmontra-bench";
    std::vector<std::uint32_t> counts;
    std::set<std::string> only;
    bool reuse = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only.insert(argv[++i]);
        } else if (a == "--reuse") {
            reuse = true;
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
        for (std::uint32_t count : counts) run(count, dir, only, reuse, results);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
