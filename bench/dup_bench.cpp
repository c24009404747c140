// Duplicate check benchmark: a generated address file with planted
// duplicates and near-duplicates (copies, letter case and punctuation,
// nicknames, swapped names, typing slips, households), each check timed
// three times; the median is printed with the pairs found and the peak
// memory.
// Usage: dup_bench [RECORD_COUNT] [--dir DIR]   (default: 1000000)
#include <sys/resource.h>

#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "address_table.h"
#include "bench_clock.h"
#include "maintenance/duplicates/dup_check.h"
#include "maintenance/duplicates/dup_nicknames.h"
#include "xbase/table.h"

namespace fs = std::filesystem;
using vm::bench::AddressRecord;
using vm::bench::Clock;
using vm::bench::secondsSince;

namespace {

// Syllables that turn the generator's few dozen last names into tens of
// thousands, so that equal names are about as common as in a real list.
const std::vector<std::string> kMiddles = {"",     "",   "ing", "er",  "ford", "ley", "ton",
                                           "wood", "by", "ham", "ell", "ard",  "ow",  "ick",
                                           "more", "st", "an",  "ett", "ins",  "ald"};
const std::vector<std::string> kEnds = {
    "",      "son",   "berg", "field", "well", "stone", "worth", "s",    "man",  "dale",
    "brook", "hurst", "lund", "wick",  "ey",   "er",    "ston",  "gate", "land", "croft",
    "holm",  "ow",    "sen",  "ridge", "shaw", "combe", "park",  "more", "ler",  "tree"};
const std::vector<std::pair<std::string, std::string>> kShortForms = {
    {"Robert", "Bob"},     {"William", "Bill"}, {"Elizabeth", "Liz"},   {"Richard", "Rick"},
    {"Michael", "Mike"},   {"Thomas", "Tom"},   {"James", "Jim"},       {"Joseph", "Joe"},
    {"Margaret", "Peggy"}, {"Patricia", "Pat"}, {"Daniel", "Dan"},      {"Matthew", "Matt"},
    {"Anthony", "Tony"},   {"Donald", "Don"},   {"Jennifer", "Jen"},    {"Susan", "Sue"},
    {"Barbara", "Barb"},   {"David", "Dave"},   {"Charles", "Charlie"}, {"Christopher", "Chris"}};

// Generated people, now and then followed by a planted double.
class PlantedAddresses {
public:
    struct Counts {
        std::size_t copies = 0, caseOrPunctuation = 0, nicknames = 0, swapped = 0, typingSlips = 0,
                    households = 0;
    } planted;

    // Doubles are handed out before any new person is generated, so each planted double follows
    // its source record. Each generating call pushes at most one double, so pending_ never holds
    // more than one.
    AddressRecord next() {
        if (!pending_.empty()) {
            AddressRecord r = pending_.back();
            pending_.pop_back();
            return r;
        }
        // The two syllables are drawn from lists that include empty strings, so some last names
        // keep their generated form.
        AddressRecord r = generator_.next();
        r.lname += pick(kMiddles) + pick(kEnds);
        // A roll of 0 to 999 gives tenths of a percent. Copies take 40, case or punctuation 10,
        // nicknames 10, swapped 5, typing slips 10 and households 10 of them. The other 915 plant
        // nothing.
        const int roll = std::uniform_int_distribution<int>(0, 999)(rng_);
        if (roll < 40) {
            pending_.push_back(r);  // 4 %: the same record entered twice
            ++planted.copies;
        } else if (roll < 50) {
            pending_.push_back(withCaseOrPunctuation(r));
            ++planted.caseOrPunctuation;
        } else if (roll < 60) {
            // Only first names listed in kShortForms get a double, so fewer than 1 % of records
            // become nickname pairs, and the counter only counts the ones actually planted.
            if (auto shortForm = withShortForm(r)) {
                pending_.push_back(*shortForm);
                ++planted.nicknames;
            }
        } else if (roll < 65) {
            ++planted.swapped;
            AddressRecord swapped = r;
            std::swap(swapped.lname, swapped.fname);
            pending_.push_back(swapped);
        } else if (roll < 75) {
            pending_.push_back(withTypingSlip(r));
            ++planted.typingSlips;
        } else if (roll < 85) {
            ++planted.households;
            // A different generated person shares the last name, the street and the first five
            // characters of the zip. This makes a household member rather than a copy of the same
            // person.
            AddressRecord partner = generator_.next();
            partner.lname = r.lname;
            partner.street = r.street;
            partner.zip = r.zip.substr(0, 5);
            pending_.push_back(partner);
        }
        return r;
    }

private:
    // The list must not be empty, because the upper bound is size minus one. Both lists contain
    // empty entries, so a draw can add nothing.
    const std::string& pick(const std::vector<std::string>& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng_)];
    }
    AddressRecord withCaseOrPunctuation(AddressRecord r) {
        // A random bit picks the change for names longer than three characters. For example,
        // "Hanson" becomes "H'anson". Shorter names, and the other half of the longer ones, are
        // upper-cased instead.
        if (r.lname.size() > 3 && rng_() % 2) {
            r.lname = r.lname.substr(0, 1) + "'" + r.lname.substr(1);
        } else {
            for (char& c : r.lname)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return r;
    }
    std::optional<AddressRecord> withShortForm(AddressRecord r) {
        for (const auto& [full, shortForm] : kShortForms) {
            if (r.fname == full) {
                r.fname = shortForm;
                return r;
            }
        }
        return std::nullopt;
    }
    AddressRecord withTypingSlip(AddressRecord r) {
        // The position runs from 1 to size minus one, so the first letter is never changed. For
        // example, "Moreton" with position 3 becomes "Morxton".
        const std::size_t at = 1 + rng_() % (r.lname.size() - 1);
        // A byte of 0x80 or above is left alone, so no multi-byte character is split, and that
        // record's double then equals its source. Turning 'x' into 'y' makes sure any ASCII byte
        // really changes.
        if (static_cast<unsigned char>(r.lname[at]) < 0x80)
            r.lname[at] = r.lname[at] == 'x' ? 'y' : 'x';
        return r;
    }

    // Both seeds are fixed, so the same count always produces the same file and the same planted
    // counts.
    vm::bench::AddressGenerator generator_{2024};
    std::mt19937_64 rng_{7};
    std::vector<AddressRecord> pending_;
};

// Processor seconds of this process so far: on a machine shared with other
// work they tell what the check costs when the clock's figure cannot.
double processorSeconds() {
    // This is the user plus system time of the whole process. Callers take the difference around
    // one check.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // The vector is copied and sorted. With the three runs used here, index 1 is the middle value.
    return values[values.size() / 2];
}

QString programDir() {
    // The path is read from the Linux /proc link to the running executable, so it names the
    // program's own directory even when the program is started through a symlink.
    return QString::fromStdString(fs::read_symlink("/proc/self/exe").parent_path().string());
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t count = 1000000;
    fs::path dir = fs::temp_directory_path() / "velmontra-dup-bench";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else {
            // Any argument other than "--dir DIR" is read as the record count. stoul throws on
            // text that is not a number.
            count = static_cast<std::uint32_t>(std::stoul(argv[i]));
        }
    }
    fs::create_directories(dir);
    const fs::path dbf = dir / ("dups" + std::to_string(count) + ".dbf");
    // Files left over from an earlier run under this name are removed before the table is created.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::remove(fs::path(dbf).replace_extension(ext));
    {
        // The inner block ends the writable table before the file is opened read-only for the
        // checks.
        xbase::Table table = xbase::Table::create(dbf, vm::bench::addressFields());
        PlantedAddresses planted;
        vm::bench::appendAddressRecords(table, count, [&] { return planted.next(); });
        const PlantedAddresses::Counts& p = planted.planted;
        std::printf(
            "planted: %zu copies, %zu case or punctuation, %zu nicknames, %zu swapped, %zu typing "
            "slips, %zu household members\n",
            p.copies, p.caseOrPunctuation, p.nicknames, p.swapped, p.typingSlips, p.households);
    }
    // Beside the build's programs: bench/../bin/maintenance.
    const std::optional<vm::NicknameTable> nicknames =
        vm::NicknameTable::load(vm::nicknameTablePath(programDir() + "/../bin"));
    // Without the nickname table, a null pointer is passed and the checks run without nicknames.
    if (!nicknames) std::printf("(no table of nicknames found: build the nickname_table target)\n");

    std::printf("%u records, median of 3 runs (reading the file included):\n", count);
    xbase::Table table = xbase::Table::open(dbf, xbase::OpenMode::ReadOnly);
    const struct {
        const char* name;
        vm::DupKind kind;
    } modes[] = {{"last + first", vm::DupKind::Name},
                 {"last + initial", vm::DupKind::Initial},
                 {"street (30)", vm::DupKind::Street},
                 {"similar", vm::DupKind::Similar}};
    for (const auto& mode : modes) {
        std::vector<double> seconds, processor;
        std::size_t pairs = 0, listed = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = Clock::now();
            const double processorStart = processorSeconds();
            const vm::DupResult result =
                vm::findDuplicates(table, {mode.kind, 30, nicknames ? &*nicknames : nullptr});
            seconds.push_back(secondsSince(start));
            processor.push_back(processorSeconds() - processorStart);
            // The counts are taken from the last run. All three runs read the same file, so they
            // give the same counts.
            pairs = result.pairs.size();
            listed = result.listed.size();
        }
        std::printf(
            "  %-15s %7.3f s  (runs %.3f %.3f %.3f; processor %.3f s)  %zu pairs, %zu listed\n",
            mode.name, median(seconds), seconds[0], seconds[1], seconds[2], median(processor),
            pairs, listed);
        if (mode.kind == vm::DupKind::Similar) {
            // This run is not timed. It is used only to count pairs by reason.
            const vm::DupResult result =
                vm::findDuplicates(table, {mode.kind, 30, nicknames ? &*nicknames : nullptr});
            std::size_t byReason[8] = {};
            for (const vm::DupPair& p : result.pairs) {
                // Each bit of a pair's reasons is counted separately, so a pair with several
                // reasons adds to several counts and the totals can exceed the pair count.
                for (int bit = 0; bit < 8; ++bit) byReason[bit] += (p.reasons >> bit) & 1u;
            }
            // All eight bits are tallied, but only the first six are printed, each under the text
            // describeReasons gives for that single bit.
            for (int bit = 0; bit < 6; ++bit) {
                std::printf("      %-30s %zu\n", vm::describeReasons(1u << bit).c_str(),
                            byReason[bit]);
            }
        }
    }
    std::printf("  peak memory %ld MiB\n", vm::bench::peakMemoryMiB());
    table.close();
    // The table is closed first, then its data, memo and index files are deleted.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::remove(fs::path(dbf).replace_extension(ext));
    return 0;
}
