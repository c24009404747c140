/*
 * Finds pairs of records that likely name the same person or household. After turning every record
 * into compared forms, it runs five passes: same or nickname names, swapped names, a one-letter
 * typing slip in the last name and then in the first, and same street and ZIP. Each pass hashes
 * records into KeyGroups and links members of a group whose forms really agree. Links gather in
 * links_, and collect merges those of the same pair, joins linked records into clusters and
 * returns the pairs and listed records ordered by cluster. A false progress answer stops the
 * passes, yet the links found so far are still returned, with stopped set.
 */
#include "maintenance/duplicates/dup_similar.h"

#include <algorithm>
#include <numeric>

#include "maintenance/duplicates/dup_key_groups.h"
#include "maintenance/duplicates/dup_names.h"
#include "maintenance/duplicates/dup_nicknames.h"
#include "xbase/codepage.h"

namespace vm {

namespace {

using Field = DupRecords::Field;

// How many different spellings one typing-slip group may compare with each
// other; real groups hold two or three.
constexpr std::size_t kMaxSpellings = 64;

// Compares the original bytes case-insensitively through the code page, so punctuation and spacing
// still count; this tells a name written the same way from one that only agrees in compared form.
bool equalIgnoringCase(std::string_view a, std::string_view b, const xbase::CodePage& cp) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return cp.upper(static_cast<unsigned char>(x)) ==
                      cp.upper(static_cast<unsigned char>(y));
           });
}

struct Link {
    std::uint32_t a, b;  // record indexes, a < b
    DupReasons reasons;
};

class SimilarCheck {
public:
    SimilarCheck(const DupRecords& records, const NicknameTable* nicknames,
                 const DupProgress& progress)
        : records_(records),
          forms_(records.codePage()),
          nicknames_(nicknames && !nicknames->empty() ? nicknames : nullptr),
          progress_(progress) {}

    DupResult run() {
        // The && chain runs the passes in order and stops at the first false; only makeForms and
        // step can give false.
        const bool done = makeForms() && step(20) && sameNames() && step(40) && swappedNames() &&
                          step(50) && typingSlips(Field::Last, Field::First) && step(70) &&
                          typingSlips(Field::First, Field::Last) && step(85) && households();
        DupResult result = collect();
        result.stopped = !done;
        return result;
    }

private:
    // Without a callback, work always goes on.
    bool step(int percent) { return !progress_ || progress_(percent); }

    std::string_view form(std::uint32_t i, Field field) const { return forms_.value(i, field); }

    // Puts the smaller index first and drops self-links and links without reasons, so collect can
    // merge links by (a, b).
    void link(std::uint32_t a, std::uint32_t b, DupReasons reasons) {
        if (a > b) std::swap(a, b);
        if (a != b && reasons) links_.push_back({a, b, reasons});
    }

    bool makeForms() {
        const xbase::CodePage& cp = records_.codePage();
        for (std::size_t i = 0; i < records_.size(); ++i) {
            // makeForms reports 0 to 20 percent: at index 65,536 of 327,680 records it calls
            // step(4).
            if (i % 65536 == 0 && !step(static_cast<int>(i * 20 / records_.size()))) return false;
            // forms_ uses the same index i as records_, so form(i, f) and records_.value(i, f)
            // describe one record.
            forms_.add(static_cast<std::uint32_t>(i),
                       comparedName(records_.value(i, Field::Last), cp),
                       comparedName(records_.value(i, Field::First), cp),
                       comparedStreet(records_.value(i, Field::Street), cp),
                       comparedZip(records_.value(i, Field::Zip), cp));
        }
        return true;
    }

    // The same last name and the same first name, or a first name and its
    // short form: a key for each nickname group the first name is in.
    bool sameNames() {
        KeyGroups groups(records_.size());
        groups.reserve(records_.size());
        for (std::uint32_t i = 0; i < records_.size(); ++i) {
            const std::string_view last = form(i, Field::Last);
            const std::string_view first = form(i, Field::First);
            // Records without a last name take no part.
            if (last.empty()) continue;
            const std::vector<std::uint32_t>* nicknameGroups =
                nicknames_ ? &nicknames_->groupsOf(first) : nullptr;
            // A first name in no nickname group is keyed by itself together with the last name.
            if (!nicknameGroups || nicknameGroups->empty()) {
                groups.add(PartsHash().add(last).add(first).value(), i);
                continue;
            }
            for (const std::uint32_t group : *nicknameGroups) {
                // In place of the first name, a token of byte 1 and the group number's four bytes;
                // compared forms never contain byte 1, so a token cannot hash like a real name,
                // while a full name and its short form in one group share the key.
                const char token[5] = {
                    '\x01', static_cast<char>(group), static_cast<char>(group >> 8),
                    static_cast<char>(group >> 16), static_cast<char>(group >> 24)};
                groups.add(PartsHash().add(last).add({token, 5}).value(), i);
            }
        }
        // Equal first names side by side, so that each pair is the closest
        // one: Robert with Robert, and one Robert with Bob.
        std::vector<std::uint32_t> chain;
        groups.forEachGroup([&](std::span<const std::uint32_t> members) {
            chain.assign(members.begin(), members.end());
            // The stable sort keeps ascending index among equal first names, and linking
            // neighbours gives one link fewer than the group has members instead of every pair;
            // neighbours whose names differ beyond nicknames (a collision) get no reasons, and
            // link drops them.
            std::stable_sort(chain.begin(), chain.end(), [&](std::uint32_t a, std::uint32_t b) {
                return form(a, Field::First) < form(b, Field::First);
            });
            for (std::size_t k = 1; k < chain.size(); ++k) {
                link(chain[k - 1], chain[k], nameReasons(chain[k - 1], chain[k]));
            }
        });
        return true;
    }

    DupReasons nameReasons(std::uint32_t a, std::uint32_t b) const {
        // Different last names, from a hash collision, give no reasons.
        if (form(a, Field::Last) != form(b, Field::Last)) return 0;
        const std::string_view firstA = form(a, Field::First), firstB = form(b, Field::First);
        DupReasons reasons = 0;
        if (firstA != firstB) {
            if (!nicknames_ || !nicknames_->related(firstA, firstB)) return 0;
            reasons |= Nickname;
        }
        const xbase::CodePage& cp = records_.codePage();
        const bool lastAsWritten =
            equalIgnoringCase(records_.value(a, Field::Last), records_.value(b, Field::Last), cp);
        const bool firstAsWritten =
            equalIgnoringCase(records_.value(a, Field::First), records_.value(b, Field::First), cp);
        // CaseOrPunctuation is set when the written last names differ beyond case, or the first
        // names do with no nickname to explain it: "O'Neil" and "ONeil" get it, while "ROBERT" and
        // "robert" with equal last names get SameName.
        if (!lastAsWritten || (!firstAsWritten && !(reasons & Nickname))) {
            reasons |= CaseOrPunctuation;
        }
        if (lastAsWritten && firstAsWritten) reasons |= SameName;
        return reasons;
    }

    // "Lee, Anne" and "Anne, Lee": one key for the two names in either
    // order; the first record of each order in a group make the pair (the
    // others are chained to them by sameNames).
    bool swappedNames() {
        KeyGroups groups(records_.size());
        groups.reserve(records_.size());
        for (std::uint32_t i = 0; i < records_.size(); ++i) {
            const std::string_view last = form(i, Field::Last), first = form(i, Field::First);
            // Empty names are left out, as are equal last and first names, which swapping would
            // not change.
            if (last.empty() || first.empty() || last == first) continue;
            // Ordering the two names gives the same key for either order.
            groups.add(PartsHash().add(std::min(last, first)).add(std::max(last, first)).value(),
                       i);
        }
        groups.forEachGroup([&](std::span<const std::uint32_t> members) {
            const std::uint32_t a = members[0];
            for (const std::uint32_t b : members) {
                // Comparing the forms rules out hash collisions; a member in the same order as
                // members[0] fails the test and is passed over.
                if (form(a, Field::Last) == form(b, Field::First) &&
                    form(a, Field::First) == form(b, Field::Last)) {
                    link(a, b, Swapped);
                    return;
                }
            }
        });
        return true;
    }

    // Names one letter apart with the other name the same. Each name gives
    // a key for itself and one for each letter left out: two names one edit
    // apart always share one of them.
    bool typingSlips(Field name, Field context) {
        KeyGroups groups(records_.size());
        // A key for the whole name and one per letter left out, hence about eight keys per record
        // reserved.
        groups.reserve(records_.size() * 8);
        for (std::uint32_t i = 0; i < records_.size(); ++i) {
            const std::string_view text = form(i, name), other = form(i, context);
            // Names under four letters take no part, and the other name must be present since it
            // is part of every key.
            if (text.size() < 4 || other.empty()) continue;
            groups.add(PartsHash().add(other).add(text).value(), i);
            for (std::size_t skip = 0; skip < text.size(); ++skip) {
                // Leaving out either of two equal neighbouring letters gives the same string:
                // "ANNA" with skip 1 or skip 2 gives "ANA", so only the first is added.
                if (skip > 0 && text[skip] == text[skip - 1]) continue;  // the same key again
                groups.add(PartsHash().add(other).add(text, skip).value(), i);
            }
        }
        std::vector<std::uint32_t> spellings;
        groups.forEachGroup([&](std::span<const std::uint32_t> members) {
            spellings.clear();
            for (const std::uint32_t m : members) {
                const bool known =
                    std::any_of(spellings.begin(), spellings.end(),
                                [&](std::uint32_t s) { return form(s, name) == form(m, name); });
                // One member per distinct spelling, at most kMaxSpellings, which caps the pairwise
                // loop below at 2,016 comparisons.
                if (!known && spellings.size() < kMaxSpellings) spellings.push_back(m);
            }
            for (std::size_t x = 0; x < spellings.size(); ++x) {
                for (std::size_t y = x + 1; y < spellings.size(); ++y) {
                    const std::uint32_t a = spellings[x], b = spellings[y];
                    const std::string_view textA = form(a, name), textB = form(b, name);
                    // Equal context rules out collisions, and the longer name needs five letters:
                    // "MARK" and "MARC" never link, while "SMITH" and "SMYTH" do with the same
                    // first name.
                    if (form(a, context) == form(b, context) &&
                        std::max(textA.size(), textB.size()) >= 5 && oneEditApart(textA, textB)) {
                        link(a, b, TypingSlip);
                    }
                }
            }
        });
        return true;
    }

    bool households() {
        KeyGroups groups(records_.size());
        groups.reserve(records_.size());
        for (std::uint32_t i = 0; i < records_.size(); ++i) {
            const std::string_view street = form(i, Field::Street), zip = form(i, Field::Zip);
            if (street.empty() || zip.empty()) continue;
            groups.add(PartsHash().add(street).add(zip).value(), i);
        }
        groups.forEachGroup([&](std::span<const std::uint32_t> members) {
            // Neighbours in index order are chained, each checked against the real forms because
            // keys may collide.
            for (std::size_t k = 1; k < members.size(); ++k) {
                const std::uint32_t a = members[k - 1], b = members[k];
                if (form(a, Field::Street) == form(b, Field::Street) &&
                    form(a, Field::Zip) == form(b, Field::Zip)) {
                    link(a, b, Household);
                }
            }
        });
        return true;
    }

    // One pair per two records with all their reasons; duplicates listed
    // side by side, the records linked to each other together.
    DupResult collect() {
        // Sorting by (a, b) puts links of the same pair side by side, so their reasons are OR-ed
        // into one pair.
        std::sort(links_.begin(), links_.end(),
                  [](const Link& x, const Link& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
        std::vector<Link> merged;
        for (const Link& l : links_) {
            if (!merged.empty() && merged.back().a == l.a && merged.back().b == l.b) {
                merged.back().reasons |= l.reasons;
            } else {
                merged.push_back(l);
            }
        }
        links_.clear();
        const std::vector<std::uint32_t> cluster = clusters(merged);
        // Listing position: by cluster (its smallest record), then record.
        std::vector<std::uint32_t> members;
        for (const Link& l : merged) {
            members.push_back(l.a);
            members.push_back(l.b);
        }
        // Orders records by cluster root, then index; the root is the cluster's smallest index, so
        // clusters appear in order of their first record.
        auto byCluster = [&](std::uint32_t x, std::uint32_t y) {
            return cluster[x] != cluster[y] ? cluster[x] < cluster[y] : x < y;
        };
        std::sort(members.begin(), members.end(), byCluster);
        // The sort has put equal indexes together, so unique lists each linked record once.
        members.erase(std::unique(members.begin(), members.end()), members.end());
        // Pairs follow the listing: by the cluster and index of a, then by b.
        std::sort(merged.begin(), merged.end(), [&](const Link& x, const Link& y) {
            return x.a != y.a ? byCluster(x.a, y.a) : x.b < y.b;
        });
        DupResult result;
        for (const Link& l : merged) {
            // Indexes become table record numbers only here.
            result.pairs.push_back({records_.recNo(l.a), records_.recNo(l.b), l.reasons});
        }
        for (const std::uint32_t m : members) result.listed.push_back(records_.recNo(m));
        return result;
    }

    // For each record, the smallest record index it is linked to through
    // any chain of pairs.
    std::vector<std::uint32_t> clusters(const std::vector<Link>& links) const {
        std::vector<std::uint32_t> parent(records_.size());
        std::iota(parent.begin(), parent.end(), 0u);
        auto root = [&](std::uint32_t x) {
            while (parent[x] != x) x = parent[x] = parent[parent[x]];
            return x;
        };
        for (const Link& l : links) {
            const std::uint32_t x = root(l.a), y = root(l.b);
            // The smaller index stays the root, so the root is the smallest.
            if (x != y) parent[std::max(x, y)] = std::min(x, y);
        }
        // A last pass stores each record's root directly, so cluster[i] can be compared without
        // searching; unlinked records are their own cluster.
        for (std::uint32_t i = 0; i < parent.size(); ++i) parent[i] = root(i);
        return parent;
    }

    const DupRecords& records_;
    // The compared forms, held in the same store type under the same indexes and read with the
    // records' code page.
    DupRecords forms_;
    const NicknameTable* nicknames_;
    // Held by reference, so the callback must outlive run().
    const DupProgress& progress_;
    std::vector<Link> links_;
};

}  // namespace

DupResult findSimilarRecords(const DupRecords& records, const NicknameTable* nicknames,
                             const DupProgress& progress) {
    // A null or empty nickname table leaves nicknames_ null, so only equal first names match in
    // the name pass.
    return SimilarCheck(records, nicknames, progress).run();
}

}  // namespace vm
