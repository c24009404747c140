/*
 * Finds exact duplicates. orderKeys builds the upper-cased sort keys, scanOrder sorts record
 * indexes by them, and comparedKeys builds the keys actually compared: the first initial only, the
 * street cut to streetChars, or empty when there is no last name. findExactDuplicates walks the
 * sorted order and compares each record's key with the previous non-empty one, so a run of equal
 * keys yields one pair per neighbouring step.
 */
#include "maintenance/duplicates/dup_exact.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "xbase/codepage.h"

namespace vm {

namespace {

// Upper-case keys of all records in one buffer.
class KeyBuffer {
public:
    // All keys share one string, each key being a span of offset and length. startKey must come
    // before append for each record, because append extends the last span.
    explicit KeyBuffer(std::size_t count) { spans_.reserve(count); }
    void startKey() { spans_.push_back({static_cast<std::uint32_t>(bytes_.size()), 0}); }
    void append(std::string_view value, const xbase::CodePage& cp) {
        for (const char c : value)
            bytes_ += static_cast<char>(cp.upper(static_cast<unsigned char>(c)));
        spans_.back().length += static_cast<std::uint32_t>(value.size());
    }
    std::size_t size() const { return spans_.size(); }
    std::string_view operator[](std::size_t i) const {
        return {bytes_.data() + spans_[i].offset, spans_[i].length};
    }

private:
    struct Span {
        std::uint32_t offset, length;
    };
    std::string bytes_;
    std::vector<Span> spans_;
};

// The key of the tag the check walks: UPPER(LNAME-FNAME) or UPPER(STREET).
KeyBuffer orderKeys(const DupRecords& records, DupKind kind) {
    KeyBuffer keys(records.size());
    const xbase::CodePage& cp = records.codePage();
    for (std::size_t i = 0; i < records.size(); ++i) {
        keys.startKey();
        if (kind == DupKind::Street) {
            keys.append(records.value(i, DupRecords::Street), cp);
        } else {
            keys.append(records.value(i, DupRecords::Last), cp);
            keys.append(records.value(i, DupRecords::First), cp);
        }
    }
    return keys;
}

// What the check compares, as it was written: last name + first name (or
// its first letter) run together, or the street's first characters.
KeyBuffer comparedKeys(const DupRecords& records, DupKind kind, int streetChars) {
    KeyBuffer keys(records.size());
    const xbase::CodePage& cp = records.codePage();
    for (std::size_t i = 0; i < records.size(); ++i) {
        keys.startKey();
        if (kind == DupKind::Street) {
            const std::string_view street = records.value(i, DupRecords::Street);
            // substr stops at the street's end, so a street shorter than streetChars is used
            // whole.
            keys.append(street.substr(0, static_cast<std::size_t>(streetChars)), cp);
            continue;
        }
        const std::string_view last = records.value(i, DupRecords::Last);
        // A record without a last name is not compared: its key stays empty.
        if (last.empty()) continue;
        std::string_view first = records.value(i, DupRecords::First);
        if (kind == DupKind::Initial) first = first.substr(0, 1);
        keys.append(last, cp);
        keys.append(first, cp);
    }
    return keys;
}

// The records sorted by key, equal keys in record order (the order the
// records were read in). The first eight bytes of each key are compared
// as one number, so most comparisons never touch the key buffer.
std::vector<std::uint32_t> scanOrder(const KeyBuffer& keys) {
    struct Item {
        std::uint64_t head;
        std::uint32_t index;
    };
    std::vector<Item> items(keys.size());
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const std::string_view key = keys[i];
        std::uint64_t head = 0;
        // The first eight bytes are packed big-endian, with shorter keys zero-padded, so comparing
        // heads as numbers orders like comparing bytes; for example, "AB" becomes
        // 0x4142000000000000.
        for (std::size_t b = 0; b < 8; ++b) {
            head = (head << 8) | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        }
        items[i] = {head, i};
    }
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.head != b.head) return a.head < b.head;
        const std::string_view keyA = keys[a.index], keyB = keys[b.index];
        // When heads are equal, the bytes after the eighth decide. Keys of at most eight bytes
        // count as equal, and ties fall to the lower index, keeping equal keys in read order.
        const int rest = keyA.size() > 8 || keyB.size() > 8
                             ? keyA.substr(std::min<std::size_t>(8, keyA.size()))
                                   .compare(keyB.substr(std::min<std::size_t>(8, keyB.size())))
                             : 0;
        return rest != 0 ? rest < 0 : a.index < b.index;
    });
    std::vector<std::uint32_t> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) order[i] = items[i].index;
    return order;
}

DupReasons reasonOf(DupKind kind) {
    switch (kind) {
        case DupKind::Initial:
            return SameInitial;
        case DupKind::Street:
            return SameStreet;
        default:
            return SameName;
    }
}

}  // namespace

DupResult findExactDuplicates(const DupRecords& records, DupKind kind, int streetChars,
                              const DupProgress& progress) {
    // Out-of-range widths are pulled into 1..30; for example, 0 becomes 1 and 50 becomes 30.
    streetChars = std::clamp(streetChars, 1, 30);
    DupResult result;
    const std::vector<std::uint32_t> order = scanOrder(orderKeys(records, kind));
    const KeyBuffer compared = comparedKeys(records, kind, streetChars);
    std::optional<std::uint32_t> previous;
    for (std::size_t step = 0; step < order.size(); ++step) {
        // Progress is reported every 4096 steps, starting at step 0. A stop keeps the pairs found
        // so far and sets stopped.
        if (progress && step % 4096 == 0 &&
            !progress(static_cast<int>(step * 100 / order.size()))) {
            result.stopped = true;
            break;
        }
        const std::uint32_t current = order[step];
        // Empty keys are skipped without updating previous, so a record without a last name
        // between two equal ones does not split their run.
        if (compared[current].empty()) continue;
        if (previous && compared[*previous] == compared[current]) {
            const std::uint32_t before = records.recNo(*previous);
            // A run A, B, C gives the pairs (A,B) and (B,C). B is already the last entry when it
            // becomes previous, so listed holds A, B and C once each.
            if (result.listed.empty() || result.listed.back() != before) {
                result.listed.push_back(before);
            }
            result.listed.push_back(records.recNo(current));
            result.pairs.push_back({before, records.recNo(current), reasonOf(kind)});
        }
        previous = current;
    }
    return result;
}

}  // namespace vm
