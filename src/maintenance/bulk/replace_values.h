#pragma once
// Search and replace over one field of the address records.

#include <QString>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "maintenance/bulk/replace_bulk_write.h"

namespace vm {

// A field the window offers, in list order.
struct ReplaceField {
    const char* name;
    const char* caption;
};
const std::vector<ReplaceField>& replaceFields();

struct ReplaceSettings {
    std::string field;  // LNAME, ...
    QString fieldCaption;
    bool exactMatch = true;  // else: the field contains the find value
    QString find;            // empty: the field is empty
    bool caseSensitive = true;
    bool replaceWhole = true;  // else: only the matching text
    QString replaceWith;
    bool filteredOnly = false;  // only the records matching the user's filter
};

// The three lines of the confirmation, joined by carriage returns.
QString replaceConfirmation(const ReplaceSettings& settings);

// Whether a field's text (without its trailing blanks) is one the search
// finds. Evaluated here on the text, never as an expression, so any
// character of the find value (a quote too) is just a character.
bool replaceMatches(const QString& fieldText, const ReplaceSettings& settings);

// The field's new text for a record the search found: the replace value,
// or the text with each occurrence of the find value (at most 50, never
// looking into replaced text) replaced.
QString replacedText(const QString& fieldText, const ReplaceSettings& settings);

struct ReplaceResult {
    std::uint32_t replaced = 0;
    // Found, but the new value would be wider than the field: left as they
    // were rather than cut.
    std::uint32_t skipped = 0;
    // Why nothing was written: a value the field cannot hold at all (a
    // character outside the table's code page).
    std::optional<QString> refusal;
    // "Replaced N records", and the skipped ones when there are any.
    QString message;
};

// One search and replace over the main window's address table. Every new
// value is worked out and checked before the first record is written, and
// the records to write are chosen before, so a record that moves in the
// order or leaves the filter when written is written once. Records marked
// deleted are left out; records flagged in ISDEL are searched too.
class SearchReplaceRun {
public:
    // `filterText` is the user's filter expression without the exclusion of
    // ISDEL records; used when the settings ask for filtered records only.
    SearchReplaceRun(xbase::Table& table, ReplaceSettings settings, std::string filterText);
    ReplaceResult run(const BulkProgressFn& progress = {});

    static QString message(const ReplaceResult& result);

private:
    struct Change {
        std::uint32_t recNo;
        std::string value;  // UTF-8
    };
    std::vector<Change> plan(ReplaceResult& result);

    xbase::Table& table_;
    ReplaceSettings settings_;
    std::string filterText_;
    std::size_t field_;
};

}  // namespace vm
