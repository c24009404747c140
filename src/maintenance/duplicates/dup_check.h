#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

class NicknameTable;

// What the duplicate check compares.
enum class DupKind {
    Name,     // last name followed by first name, letter case ignored
    Initial,  // last name followed by the first letter of the first name
    Street,   // the first n characters of the street line
    Similar,  // near-duplicate names and households, each pair with its reasons
};

// Why two records were paired; the similar check may give several at once.
enum DupReason : unsigned {
    SameName = 1u << 0,           // the exact checks' key, or the same names
    CaseOrPunctuation = 1u << 1,  // the same names once case and punctuation are set aside
    Nickname = 1u << 2,           // a first name and one of its short forms
    Swapped = 1u << 3,            // first and last name exchanged
    TypingSlip = 1u << 4,         // a name one letter apart
    Household = 1u << 5,          // the same street line and ZIP code
    SameInitial = 1u << 6,
    SameStreet = 1u << 7,
};
using DupReasons = unsigned;

// The reasons in words, joined by "; ".
std::string describeReasons(DupReasons reasons);

struct DupOptions {
    DupKind kind = DupKind::Name;
    int streetChars = 30;  // 1..30, the street check only
    // Short forms of first names for the similar check; none: not used.
    const NicknameTable* nicknames = nullptr;
};

// Two records (physical numbers) that may describe the same person or
// address, `first` the one that comes first in the listing.
struct DupPair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    DupReasons reasons = 0;
    bool operator==(const DupPair&) const = default;
};

struct DupResult {
    std::vector<DupPair> pairs;  // the pair count is pairs.size()
    // Every record of a pair once, in listing order: by the check's key for
    // the exact checks, duplicates side by side for the similar one.
    std::vector<std::uint32_t> listed;
    bool stopped = false;  // the progress callback asked to stop
};

// Called with 0..100 as the check goes; returning false stops it, and the
// pairs found so far are kept.
using DupProgress = std::function<bool(int percent)>;

// Runs a check over every record of the table that is neither marked
// deleted nor flagged in ISDEL, whatever the table's query and order (which
// are left as they were). Throws xbase::Error when the table lacks a field
// the check reads.
DupResult findDuplicates(xbase::Table& table, const DupOptions& options,
                         const DupProgress& progress = {});

}  // namespace vm
