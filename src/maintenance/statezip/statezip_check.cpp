/*
 * Loads the State/Province file into a map from trimmed, upper-cased abbreviation to ZIP range,
 * judges state and ZIP pairs against it, and scans the address table for questionable pairs.
 * StateZipRanges must be loaded before judgeStateZip or StateZipScan can find anything, and the
 * scan holds the ranges by reference, so they must outlive it. The scan returns record numbers
 * sorted by upper-cased last and first name.
 */
#include "maintenance/statezip/statezip_check.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/field_text.h"
#include "xbase/table.h"

namespace vm {

QString StateZipRanges::key(const QString& state) {
    return state.trimmed().toUpper();
}

StateZipRanges StateZipRanges::load(xbase::Table& csz) {
    StateZipRanges ranges;
    // Order 0 walks the file in record order, so add keeps the first row of each abbreviation.
    csz.setOrder(0);
    for (csz.first(); !csz.eof(); csz.next()) {
        if (csz.isDeleted()) continue;
        ranges.add(fieldText(csz, "STATE"), fieldText(csz, "LOW_ZIP"), fieldText(csz, "HIGH_ZIP"));
    }
    return ranges;
}

void StateZipRanges::add(const QString& state, const QString& low, const QString& high) {
    // try_emplace leaves an existing key untouched, so a later row with the same abbreviation is
    // ignored. Trimming the limits keeps field padding out of the text comparisons below.
    byState_.try_emplace(key(state), ZipRange{low.trimmed(), high.trimmed()});
}

const ZipRange* StateZipRanges::find(const QString& state) const {
    const auto it = byState_.find(key(state));
    return it == byState_.end() ? nullptr : &it->second;
}

StateZipVerdict judgeStateZip(const StateZipRanges& ranges, const QString& state,
                              const QString& zip, bool includeBlank) {
    // A field counts as blank when it holds only spaces; with includeBlank such a record goes on
    // to be judged, and a blank state then comes out as UnknownState.
    if (!includeBlank && (state.trimmed().isEmpty() || zip.trimmed().isEmpty())) {
        return StateZipVerdict::Skipped;
    }
    const ZipRange* range = ranges.find(state);
    if (!range) return StateZipVerdict::UnknownState;
    // QString compares UTF-16 code units: character codes, a prefix first.
    const QString code = zip.trimmed();
    if (code < range->low) return StateZipVerdict::ZipBelowRange;
    if (code > range->high) return StateZipVerdict::ZipAboveRange;
    return StateZipVerdict::Passes;
}

StateZipScan::StateZipScan(xbase::Table& addresses, const StateZipRanges& ranges, bool includeBlank)
    : addresses_(addresses), ranges_(ranges), includeBlank_(includeBlank) {}

std::vector<std::uint32_t> StateZipScan::run(const Step& step) {
    struct Listed {
        QString last;
        QString first;
        std::uint32_t recNo;
    };
    std::vector<Listed> listed;
    addresses_.setOrder(0);
    // A query count of zero becomes 1, so the division below never divides by zero. Example: with
    // 200 records, after the 50th the percentage is 50 / 200 * 100 = 25.
    const double total = std::max<std::uint32_t>(addresses_.queryCount(), 1);
    int done = 0;
    for (addresses_.first(); !addresses_.eof(); addresses_.next()) {
        ++done;
        if (!addresses_.isDeleted()) {
            const StateZipVerdict verdict =
                judgeStateZip(ranges_, fieldText(addresses_, "STATE"), fieldText(addresses_, "ZIP"),
                              includeBlank_);
            if (isQuestionable(verdict)) {
                listed.push_back({fieldText(addresses_, "LNAME").toUpper(),
                                  fieldText(addresses_, "FNAME").toUpper(), addresses_.recNo()});
            }
        }
        // The clamp keeps the value within 0 to 100 when the loop visits more records than
        // queryCount reported.
        const int percent = std::clamp(int(std::lround(done / total * 100)), 0, 100);
        if (step && !step(percent, int(listed.size()))) break;
    }
    // The stable sort keeps record order among records whose names are equal.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        // Last name, then first: as the padded fields sort.
        return std::tie(a.last, a.first) < std::tie(b.last, b.first);
    });
    std::vector<std::uint32_t> recNos;
    recNos.reserve(listed.size());
    for (const Listed& l : listed) recNos.push_back(l.recNo);
    return recNos;
}

}  // namespace vm
