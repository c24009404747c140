// Import and export benchmark: COUNT generated addresses (23 columns with
// the memo text) are written as CSV with the project's CSV writer, then
// imported into a new address file made as the program makes one (its 26
// tags built for the rows imported), and the file is exported again to CSV
// and to DBF. Each phase runs in a child process of its own, so the peak
// memory printed for it is that phase's alone. With --keep the CSV is left
// in DIR for a peer program to read.
//
//   exchange_bench COUNT [COUNT ...] [--dir DIR] [--keep]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "address_generator.h"
#include "bench_clock.h"
#include "core/address_file.h"
#include "core/process_memory.h"
#include "exchange/csv_writer.h"
#include "exchange/export_run.h"
#include "exchange/import_match.h"
#include "exchange/import_run.h"
#include "exchange/import_source.h"
#include "xbase/table.h"

namespace fs = std::filesystem;
using vm::bench::Clock;
using vm::bench::peakMemoryMiB;
using vm::bench::secondsSince;

namespace {

const std::vector<std::string> kColumns = {
    "LNAME", "FNAME", "MIDDLE", "PREFIX",  "TITLE", "ORG",   "STREET", "STREET2",
    "CITY",  "STATE", "ZIP",    "COUNTRY", "DATE",  "PHONE", "PHONE2", "FAX",
    "EMAIL", "CODES", "USER1",  "USER2",   "TAG",   "ISDEL", "MEMO"};

std::vector<std::string> rowOf(const vm::bench::AddressRecord& r) {
    return {r.lname,  r.fname,
            r.middle, r.prefix,
            r.title,  r.org,
            r.street, r.street2,
            r.city,   r.state,
            r.zip,    r.country,
            r.date,   r.phone,
            r.phone2, r.fax,
            r.email,  r.codes,
            r.user1,  r.user2,
            r.tag,    r.isdel ? "T" : "F",
            r.memo};
}

void writeCsv(const fs::path& path, std::uint32_t count) {
    std::ofstream out(path, std::ios::binary);
    vm::CsvWriter writer(out);
    writer.writeRow(kColumns);
    vm::bench::AddressGenerator generator;
    for (std::uint32_t i = 0; i < count; ++i) writer.writeRow(rowOf(generator.next()));
}

void removeTable(const fs::path& dbf) {
    for (const char* ext : {".DBF", ".FPT", ".CDX"}) {
        fs::remove(fs::path(dbf).replace_extension(ext));
    }
}

// Runs `phase` in a child process; false when it failed.
bool apart(const std::function<bool()>& phase) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        bool ok = false;
        try {
            ok = phase();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exchange_bench: %s\n", e.what());
        }
        std::fflush(stdout);
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The phase's own processor time (user and system): on a shared machine
// the clock also counts the time other work held the processors.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void printPhase(const char* what, std::uint32_t rows, double seconds, double target) {
    std::printf("%-34s %8.3f s (processor %.3f s)  %9.0f rows/s  peak %5ld MiB%s\n", what, seconds,
                processorSeconds(), rows / seconds, peakMemoryMiB(),
                target > 0 ? (seconds <= target ? "  (within target)" : "  (OVER target)") : "");
}

bool importPhase(const fs::path& csv, const fs::path& dbf, std::uint32_t count) {
    const auto start = Clock::now();
    if (!vm::address_file::create(QString::fromStdString(dbf.string()), vm::NewFileWidths()))
        return false;
    const double createSeconds = secondsSince(start);
    xbase::Table table = xbase::Table::open(dbf);
    vm::CsvImportSource source(QString::fromStdString(csv.string()), vm::FirstRow::Names);
    const vm::MatchList matches =
        vm::proposeCsvMatches(source.columns(), vm::ContactPreset::None, vm::importFields(table));
    // The last report of the reading comes when every row is written; the
    // index built for them follows it.
    double rowsWrittenAt = 0;
    const vm::ImportResult result =
        vm::ImportRun(table, source, matches).run([&](const vm::ImportProgress&) {
            rowsWrittenAt = secondsSince(start);
        });
    table.close();
    const double seconds = secondsSince(start);
    if (result.failure != vm::ImportResult::Failure::None || result.counts.imported != count) {
        std::fprintf(stderr, "exchange_bench: import: %s %s\n", qPrintable(result.message),
                     qPrintable(result.failureText));
        return false;
    }
    printPhase("import CSV -> new file, 26 tags", count, seconds, 4.0);
    std::printf(
        "  (of which creating the empty file with its tags %.3f s, reading and writing the "
        "rows %.3f s, building the index and closing %.3f s)\n",
        createSeconds, rowsWrittenAt - createSeconds, seconds - rowsWrittenAt);
    return true;
}

bool exportPhase(const fs::path& dbf, const fs::path& target, vm::ExportFormat format,
                 std::uint32_t count) {
    const auto start = Clock::now();
    xbase::Table table = xbase::Table::open(dbf, xbase::OpenMode::ReadOnly);
    table.setShowDeleted(false);
    table.setQuery("!ISDEL");  // what the program exports: the records not flagged deleted
    vm::ExportOptions options;
    options.format = format;
    const vm::ExportResult result = vm::ExportRun(table, target, options).run();
    const double seconds = secondsSince(start);
    const bool csv = format == vm::ExportFormat::Csv;
    printPhase(csv ? "export -> CSV" : "export -> DBF with memo", result.written, seconds,
               csv ? 2.0 : 0);
    std::printf("  (%u of %u records not flagged deleted, %.1f MB written)\n", result.written,
                count, fs::file_size(target) / 1e6);
    return result.written > 0;
}

bool run(std::uint32_t count, const fs::path& dir, bool keep) {
    fs::create_directories(dir);
    const std::string n = std::to_string(count);
    const fs::path csv = dir / ("addresses-" + n + ".csv");
    const fs::path dbf = dir / ("IMPORTED" + n + ".DBF");
    const fs::path outCsv = dir / ("exported-" + n + ".csv");
    const fs::path outDbf = dir / ("EXPORTED" + n + ".DBF");
    removeTable(dbf);
    removeTable(outDbf);
    std::printf("== %u rows ==\n", count);
    auto start = Clock::now();
    writeCsv(csv, count);
    std::printf("CSV written in %.3f s (%.1f MB)\n", secondsSince(start), fs::file_size(csv) / 1e6);
    const bool ok = apart([&] { return importPhase(csv, dbf, count); }) &&
                    apart([&] { return exportPhase(dbf, outCsv, vm::ExportFormat::Csv, count); }) &&
                    apart([&] { return exportPhase(dbf, outDbf, vm::ExportFormat::Dbf, count); });
    if (!keep) fs::remove(csv);
    fs::remove(outCsv);
    removeTable(dbf);
    removeTable(outDbf);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    vm::keepFreedMemoryForReuse();
    fs::path dir = fs::temp_directory_path() / "velmontra-exchange-bench";
    bool keep = false;
    std::vector<std::uint32_t> counts;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else if (a == "--keep") {
            keep = true;
        } else {
            counts.push_back(std::uint32_t(std::stoul(a)));
        }
    }
    if (counts.empty()) {
        std::fprintf(stderr, "usage: exchange_bench COUNT [COUNT ...] [--dir DIR] [--keep]\n");
        return 2;
    }
    bool ok = true;
    for (std::uint32_t count : counts) ok = run(count, dir, keep) && ok;
    return ok ? 0 : 1;
}
