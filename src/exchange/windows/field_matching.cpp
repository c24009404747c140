#include "exchange/windows/field_matching.h"

namespace vm {

namespace {

// The fields the dialog shows: the visible character fields, then the
// hidden date and memo, which a source may fill too and whose proposals
// the user should see and be able to undo.
bool offered(const ImportField& field) {
    return field.shownForMatching || field.name == "DATE" || field.name == "MEMO";
}

}  // namespace

FieldMatching::FieldMatching(const std::vector<ImportField>& fields, MatchList matches,
                             std::vector<xbase::FieldType> columnTypes)
    : matches_(std::move(matches)), columnTypes_(std::move(columnTypes)) {
    for (const ImportField& f : fields) {
        if (offered(f)) rows_.push_back(f);
    }
}

std::optional<int> FieldMatching::columnOf(int row) const {
    return matches_.columnOf(field(row).name);
}

QString FieldMatching::columnText(int row) const {
    const std::optional<int> column = columnOf(row);
    return column ? matches_.columns().at(std::size_t(*column)) : QString();
}

std::vector<int> FieldMatching::choicesFor(int row) const {
    std::vector<int> choices;
    for (int c = 0; c < matches_.columnCount(); ++c) {
        if (columnTypes_.empty() || canFill(columnTypes_.at(std::size_t(c)), field(row))) {
            choices.push_back(c);
        }
    }
    return choices;
}

void FieldMatching::choose(int row, int column) {
    clearRow(row);
    matches_.assign(column, field(row).name);
}

void FieldMatching::clearRow(int row) {
    if (const std::optional<int> column = columnOf(row)) matches_.clear(*column);
}

}  // namespace vm
