#pragma once
// The state and ZIP check: which address records have a state the
// State/Province file does not know, or a ZIP outside their state's range.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

struct ZipRange {
    QString low;
    QString high;
};

// The rows of the State/Province file (CSZ.DBF) by abbreviation. A state
// matches its row whatever the letter case, never as a mere prefix of a
// longer abbreviation; the first row of an abbreviation counts.
class StateZipRanges {
public:
    // Every row not marked deleted, in record order.
    static StateZipRanges load(xbase::Table& csz);

    void add(const QString& state, const QString& low, const QString& high);
    const ZipRange* find(const QString& state) const;
    bool empty() const { return byState_.empty(); }

private:
    static QString key(const QString& state);
    std::map<QString, ZipRange> byState_;
};

enum class StateZipVerdict { Passes, Skipped, UnknownState, ZipBelowRange, ZipAboveRange };

// ZIPs are compared as text, by character code: 14999-1234 lies above
// 14999. A blank state or ZIP is skipped unless `includeBlank`, and then
// judged like any other.
StateZipVerdict judgeStateZip(const StateZipRanges& ranges, const QString& state,
                              const QString& zip, bool includeBlank);
inline bool isQuestionable(StateZipVerdict v) {
    return v != StateZipVerdict::Passes && v != StateZipVerdict::Skipped;
}

// One pass over the address table in record order (the table's query, set
// by the caller, picks the records; those marked deleted are left out).
// The result lists the questionable records by last name and first name,
// ignoring case. The table is left in its natural order.
class StateZipScan {
public:
    // Called after each record with the percentage done and the count found
    // so far; false stops the scan, keeping what was found.
    using Step = std::function<bool(int percent, int found)>;

    StateZipScan(xbase::Table& addresses, const StateZipRanges& ranges, bool includeBlank);
    std::vector<std::uint32_t> run(const Step& step = {});

private:
    xbase::Table& addresses_;
    const StateZipRanges& ranges_;
    bool includeBlank_;
};

}  // namespace vm
