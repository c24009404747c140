/*
 * Works out a search and replace over one field of the address table and writes it.
 * replaceMatches() decides whether a field's text is found and replacedText() gives its new text.
 * SearchReplaceRun::plan() applies both during the single read made by selectRecords(). For each
 * found record it checks the new value against the code page, the field width and the table's own
 * refusal, and it collects only the values that change. run() writes those changes inside a
 * BulkWriteScope once planning has finished, so a refusal on any record means no record is
 * written.
 */
#include "maintenance/bulk/replace_values.h"

#include "xbase/field_value.h"

namespace vm {

namespace {

// The search stops replacing after this many occurrences in one value.
constexpr int kMaxOccurrences = 50;

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Shared by matching and replacing, so both see the same occurrences.
Qt::CaseSensitivity sensitivity(const ReplaceSettings& s) {
    return s.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

}  // namespace

// The window's combo box lists these in this order and maps its index back into this vector, so
// reordering changes which field an index means. `name` is looked up as the table's field name;
// `caption` is shown and quoted in the confirmation.
const std::vector<ReplaceField>& replaceFields() {
    static const std::vector<ReplaceField> fields = {
        {"LNAME", "Last Name"},   {"FNAME", "First Name"}, {"MIDDLE", "Middle Initial"},
        {"TITLE", "Title"},       {"ORG", "Organization"}, {"STREET", "Address 1"},
        {"STREET2", "Address 2"}, {"CITY", "City"},        {"STATE", "State"},
        {"ZIP", "Zip"},           {"COUNTRY", "Country"},  {"PHONE", "Phone 1"},
        {"PHONE2", "Phone 2"},    {"EMAIL", "Email"},      {"FAX", "Fax"},
        {"CODES", "Codes"},       {"USER1", "Comment 1"},  {"USER2", "Comment 2"},
    };
    return fields;
}

QString replaceConfirmation(const ReplaceSettings& s) {
    const QString find = QStringLiteral("Find records where field ") + s.fieldCaption;
    QString condition;
    // An empty find value searches for blank fields, so the middle line drops the match mode and
    // the case wording. Example: City, empty find, whole replace with "Boston" gives "Find records
    // where field City", "is empty " and "and replace the entire field with \"Boston\"".
    if (s.find.isEmpty()) {
        condition = QStringLiteral("is empty ");
    } else {
        condition =
            (s.exactMatch ? QStringLiteral("exactly matches: ") : QStringLiteral("contains: ")) +
            quoted(s.find) +
            (s.caseSensitive ? QStringLiteral("  (case sensitive)")
                             : QStringLiteral(" (not case sensitive)"));
    }
    QString action;
    if (s.replaceWith.isEmpty()) {
        action = s.replaceWhole ? QStringLiteral("and delete the entire field ")
                                : QStringLiteral("and delete the matching text ");
    } else {
        action = (s.replaceWhole ? QStringLiteral("and replace the entire field with ")
                                 : QStringLiteral("and replace only the matching text with ")) +
                 quoted(s.replaceWith);
    }
    return find + u'\r' + condition + u'\r' + action;
}

bool replaceMatches(const QString& fieldText, const ReplaceSettings& s) {
    // trimmed() strips leading and trailing whitespace, so a field of only blanks counts as empty.
    if (s.find.isEmpty()) return fieldText.trimmed().isEmpty();
    // Exact matching compares the whole text, so "Main" does not match "Main St".
    if (s.exactMatch) return fieldText.compare(s.find, sensitivity(s)) == 0;
    return fieldText.contains(s.find, sensitivity(s));
}

QString replacedText(const QString& fieldText, const ReplaceSettings& s) {
    // Whole-field replacement ignores where the find value occurs; the result is the replace
    // value, even when that is empty.
    if (s.replaceWhole) return s.replaceWith;
    // A blank field was found, and with partial replacement there is nothing in it to replace.
    if (s.find.isEmpty()) return fieldText;
    QString result;
    qsizetype from = 0;
    // Each search starts after the previous match, so replaced text is never searched again.
    // Example: "aXbXc", find "X", replace "YY": the matches at 1 and 3 build "aYY", then "aYYbYY",
    // and the tail "c" gives "aYYbYYc". After 50 matches the loop ends and the rest is kept
    // unchanged.
    for (int n = 0; n < kMaxOccurrences; ++n) {
        const qsizetype at = fieldText.indexOf(s.find, from, sensitivity(s));
        if (at < 0) break;
        result += fieldText.mid(from, at - from) + s.replaceWith;
        from = at + s.find.size();
    }
    return result + fieldText.mid(from);
}

SearchReplaceRun::SearchReplaceRun(xbase::Table& table, ReplaceSettings settings,
                                   std::string filterText)
    : table_(table),
      settings_(std::move(settings)),
      filterText_(std::move(filterText)),
      field_(table.requireField(settings_.field)) {}

QString SearchReplaceRun::message(const ReplaceResult& result) {
    if (result.refusal) return *result.refusal;
    QString text = QStringLiteral("Replaced %1 records").arg(result.replaced);
    if (result.skipped > 0) {
        text += QStringLiteral("\r\nSkipped %1 records: the new value would not fit the field")
                    .arg(result.skipped);
    }
    return text;
}

std::vector<SearchReplaceRun::Change> SearchReplaceRun::plan(ReplaceResult& result) {
    const xbase::Field& field = table_.layout()[field_];
    const xbase::CodePage& codePage = table_.codePage();
    // Only values that differ from the field's text are collected, but every found record that
    // passes the checks counts as replaced.
    std::vector<Change> changes;
    std::string encoded;
    // The new values are worked out in the same read that finds the records;
    // selectRecords() keeps none, the changes are kept here.
    selectRecords(table_, settings_.filteredOnly ? filterText_ : std::string(), false,
                  [&](const xbase::RecordView& record) {
                      // Once a refusal is recorded, the remaining records are passed over without
                      // work.
                      if (result.refusal) return false;
                      const std::string text =
                          xbase::field_value::text(field, record.data, codePage);
                      const QString before = QString::fromStdString(text);
                      if (!replaceMatches(before, settings_)) return false;
                      std::string after = replacedText(before, settings_).toStdString();
                      // A value the code page cannot encode refuses the whole run; the table's own
                      // reason is preferred when it gives one.
                      if (!codePage.fromUtf8(after, encoded)) {
                          result.refusal = QString::fromStdString(
                              table_.refusal(field_, after).value_or("cannot hold " + after));
                          return false;
                      }
                      // The width is compared with the encoded bytes, which is what the field
                      // stores, not with UTF-8 length.
                      if (int(encoded.size()) > field.width) {
                          ++result.skipped;
                          return false;
                      }
                      if (auto why = table_.refusal(field_, after)) {
                          result.refusal = QString::fromStdString(*why);
                          return false;
                      }
                      ++result.replaced;
                      if (after != text) changes.push_back({record.recNo, std::move(after)});
                      // Always false: no record list is needed from selectRecords(), and the
                      // lambda's side effects carry the result.
                      return false;
                  });
    if (result.refusal) {
        // Counts are reset so the message is the refusal alone, and no change is returned, so
        // run() writes nothing.
        result.replaced = result.skipped = 0;
        return {};
    }
    return changes;
}

ReplaceResult SearchReplaceRun::run(const BulkProgressFn& progress) {
    ReplaceResult result;
    const std::vector<Change> changes = plan(result);
    if (!result.refusal) {
        // If a write throws, the scope's destructor ends bulk writing; end() writes the pieces
        // still gathered, and an exception from it passes out of run().
        BulkWriteScope bulk(table_);
        BulkTicker ticker(std::uint32_t(changes.size()), progress);
        for (const Change& change : changes) {
            table_.go(change.recNo);
            table_.setString(field_, change.value);
            table_.commit();
            // No cancel flag is given to the ticker, so its result only drives progress here.
            ticker.step();
        }
        bulk.end();
    }
    result.message = message(result);
    return result;
}

}  // namespace vm
