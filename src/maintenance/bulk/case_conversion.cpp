/*
 * Converts the case of chosen fields in a table's records. convertCase does the byte work on one
 * value, and caseFields gives the fixed list and order of convertible fields. CaseConversion picks
 * the records first, then walks them under a bulk-write scope, writing back only values that
 * changed. Cancelling is a flag the ticker checks after each record.
 */
#include "maintenance/bulk/case_conversion.h"

#include "core/keep_record.h"

namespace vm {

namespace {

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

std::string convertCase(std::string_view utf8, CaseMode mode) {
    // Bytes of multi-byte UTF-8 characters are all above 0x7f, so changing
    // ASCII bytes alone never touches an accented letter.
    std::string out(utf8);
    switch (mode) {
        case CaseMode::Upper:
            for (char& c : out) c = upperAscii(c);
            break;
        case CaseMode::Lower:
            for (char& c : out) c = lowerAscii(c);
            break;
        case CaseMode::Capitalized:
            for (std::size_t i = 0; i < out.size(); ++i) {
                const bool wordStart = i == 0 || out[i - 1] == ' ';
                // Lowering first makes the first letter's case irrelevant: "mARY-ANN o'BRIEN"
                // gives "Mary-ann O'brien".
                out[i] = wordStart ? upperAscii(lowerAscii(out[i])) : lowerAscii(out[i]);
            }
            break;
    }
    return out;
}

const std::vector<CaseField>& caseFields() {
    static const std::vector<CaseField> fields = {
        {"LNAME", "Last"},          {"FNAME", "First"},      {"MIDDLE", "Middle"},
        {"TITLE", "Title"},         {"ORG", "Organization"}, {"STREET", "Address 1"},
        {"STREET2", "Address 2"},   {"CITY", "City"},        {"STATE", "State/Province"},
        {"ZIP", "Zip/Postal Code"}, {"COUNTRY", "Country"},  {"PREFIX", "Prefix"},
        {"USER1", "Comment 1"},     {"USER2", "Comment 2"},  {"CODES", "Codes"},
    };
    return fields;
}

CaseConversion::CaseConversion(xbase::Table& table, std::vector<std::string> fields, CaseMode mode,
                               CaseScope scope)
    : table_(table), mode_(mode), scope_(scope) {
    // Converted in the window's order, whatever order they were given in.
    for (const CaseField& f : caseFields()) {
        for (const std::string& name : fields) {
            if (xbase::equalsIgnoreCase(name, f.name))
                fields_.push_back(table_.requireField(f.name));
        }
    }
    for (const std::string& name : fields) table_.requireField(name);  // an unknown name throws
}

std::vector<std::uint32_t> CaseConversion::chosenRecords() {
    switch (scope_) {
        case CaseScope::CurrentRecord:
            // A current record outside 1..recordCount gives an empty list, and nothing is
            // converted.
            if (table_.recNo() >= 1 && table_.recNo() <= table_.recordCount()) {
                return {table_.recNo()};
            }
            return {};
        case CaseScope::AllRecords:
            // showDeleted decides whether records that carry the table's deletion mark are taken
            // too.
            return selectRecords(table_, "!ISDEL", table_.showDeleted());
        case CaseScope::MatchingFilter:
            break;
    }
    return selectRecords(table_, table_.query(), table_.showDeleted());
}

CaseResult CaseConversion::run(const BulkProgressFn& progress) {
    CaseResult result;
    KeepRecord keep(table_);
    const std::vector<std::uint32_t> records = chosenRecords();
    // Opened after the records are chosen, so the selection scan runs with bulk writing still off.
    BulkWriteScope bulk(table_);
    BulkTicker ticker(std::uint32_t(records.size()), progress, &cancel_);
    for (std::uint32_t recNo : records) {
        table_.go(recNo);
        for (std::size_t field : fields_) {
            const std::string before = table_.getString(field);
            const std::string after = convertCase(before, mode_);
            // An unchanged value is not written, though the record is still committed and counted.
            if (after != before) table_.setString(field, after);
        }
        table_.commit();
        ++result.converted;
        if (!ticker.step()) {
            // A cancel seen after the last record does not count as cancelled.
            result.cancelled = result.converted < records.size();
            break;
        }
    }
    // Ending the scope here lets an error from switching bulk writing off reach the caller. On an
    // exception the destructor ends it instead.
    bulk.end();
    return result;
}

}  // namespace vm
