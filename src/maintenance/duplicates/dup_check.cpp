/*
 * Runs a duplicate check. findDuplicates reads the records into DupRecords, then hands them to the
 * similar or the exact comparer, mapping both phases onto one 0..100 progress scale.
 */
#include "maintenance/duplicates/dup_check.h"

#include "maintenance/duplicates/dup_exact.h"
#include "maintenance/duplicates/dup_records.h"
#include "maintenance/duplicates/dup_similar.h"
#include "xbase/table.h"

namespace vm {

std::string describeReasons(DupReasons reasons) {
    // The words appear in this table's order, not bit order; for example, SameName|Household gives
    // "same name; same household".
    static const std::pair<DupReason, const char*> words[] = {
        {SameName, "same name"},
        {SameInitial, "same last name and first initial"},
        {SameStreet, "same street address"},
        {CaseOrPunctuation, "letter case or punctuation"},
        {Nickname, "nickname"},
        {Swapped, "first and last name swapped"},
        {TypingSlip, "typing slip"},
        {Household, "same household"},
    };
    std::string text;
    for (const auto& [reason, word] : words) {
        if (!(reasons & reason)) continue;
        if (!text.empty()) text += "; ";
        text += word;
    }
    return text;
}

DupResult findDuplicates(xbase::Table& table, const DupOptions& options,
                         const DupProgress& progress) {
    // Reading is a quarter of the work, comparing the rest.
    const DupRecords records = DupRecords::read(
        table, [&](double share) { return !progress || progress(static_cast<int>(share * 25)); });
    // A stop during reading returns an empty result with stopped set, and no comparing is done.
    if (records.stopped()) {
        DupResult none;
        none.stopped = true;
        return none;
    }
    // The comparing phase's 0..100 maps to 25..100; for example, 40 becomes 25 + 40*3/4 = 55.
    const DupProgress comparing = [&](int percent) {
        return !progress || progress(25 + percent * 3 / 4);
    };
    if (options.kind == DupKind::Similar) {
        return findSimilarRecords(records, options.nicknames, comparing);
    }
    return findExactDuplicates(records, options.kind, options.streetChars, comparing);
}

}  // namespace vm
