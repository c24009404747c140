#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/contact_csv_presets.h"
#include "xbase/field.h"

namespace xbase {
class Table;
}

namespace vm {

// A refusal before an import or export has written anything: an unknown
// column or field, a file imported into itself, a target that cannot be used.
class ExchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field of the destination an import may fill.
struct ImportField {
    std::size_t index = 0;  // in the destination's layout
    std::string name;       // as the table spells it (upper case)
    QString label;          // the display label; the name where there is none
    xbase::FieldType type = xbase::FieldType::Character;
    int width = 0;
    bool shownForMatching = false;  // one of the rows of the matching dialog
};

// Every field of the destination but the deleted flag ISDEL and the record
// tag TAG, which an imported record never takes from its source. The
// matching dialog shows the visible character fields; the hidden DATE and
// MEMO can still be matched by name (from a command line, a DBF proposal).
std::vector<ImportField> importFields(const xbase::Table& destination);

// The field of that name or display label, ignoring case.
const ImportField* findImportField(const std::vector<ImportField>& fields, QStringView nameOrLabel);

// Which source column fills which destination field. A column fills one
// field at most and a field takes one column at most: matching a column
// takes the field from any other column first.
class MatchList {
public:
    MatchList() = default;
    explicit MatchList(std::vector<QString> columns);

    const std::vector<QString>& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }

    void assign(int column, const std::string& field);
    void clear(int column);
    void clearAll();
    // The field the column fills; empty when none.
    const std::string& fieldOf(int column) const { return fields_.at(std::size_t(column)); }
    std::optional<int> columnOf(std::string_view field) const;
    int matched() const;

    // The column of that name (ignoring case and outer blanks), or of the
    // caption "Field N" or the bare number N.
    std::optional<int> findColumn(QStringView name) const;

private:
    std::vector<QString> columns_;
    std::vector<std::string> fields_;  // per column
};

// Applies "COLUMN=FIELD,COLUMN=FIELD" (FIELD a field name or display label);
// an unknown column or field throws ExchangeError naming it.
void applyMatchPairs(MatchList& matches, QStringView pairs, const std::vector<ImportField>& fields);

// The columns of a header row matched by the preset's headers (with None,
// the preset that recognises the row, as proposeHeaderMatches does). Only
// fields the destination has are kept.
MatchList proposeCsvMatches(const std::vector<QString>& headers, ContactPreset preset,
                            const std::vector<ImportField>& fields);

// Source fields by their type: a memo fills the destination's memo field; a
// character, logical, numeric or date field fills the first destination
// field whose name or display label is the source field's name and that no
// other source field fills; other types are left for the user to match.
MatchList proposeDbfMatches(const xbase::RecordLayout& source,
                            const std::vector<ImportField>& fields);

// Whether a source field of that type may fill the destination field: memo
// only memo, general objects nothing, the rest any field but a memo.
bool canFill(xbase::FieldType sourceType, const ImportField& destination);

}  // namespace vm
