#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "exchange/import_match.h"

namespace vm {

// The rows of a matching dialog: one per address field the user may fill,
// each showing the source column that fills it. Every change goes through
// the match list, so a column fills one field at most and a field takes
// one column at most.
class FieldMatching {
public:
    // `columnTypes`, one per column, limits what a row offers (a DBF
    // source's field types); empty offers every column to every row.
    FieldMatching(const std::vector<ImportField>& fields, MatchList matches,
                  std::vector<xbase::FieldType> columnTypes = {});

    int rowCount() const { return int(rows_.size()); }
    const ImportField& field(int row) const { return rows_.at(std::size_t(row)); }
    // The column filling the row's field, if any.
    std::optional<int> columnOf(int row) const;
    // Its caption, empty when none.
    QString columnText(int row) const;
    // The columns the row's field may take, in source order.
    std::vector<int> choicesFor(int row) const;

    void choose(int row, int column);
    void clearRow(int row);
    void clearAll() { matches_.clearAll(); }

    const MatchList& matches() const { return matches_; }

private:
    std::vector<ImportField> rows_;
    MatchList matches_;
    std::vector<xbase::FieldType> columnTypes_;
};

}  // namespace vm
