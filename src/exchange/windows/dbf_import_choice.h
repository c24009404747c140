#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "exchange/import_match.h"
#include "exchange/import_source.h"

namespace vm {

// The dBASE or FoxPro table an import reads: its fields, the first records
// for the user to look at, and the matches, proposed by field name or
// display label and changed by the user.
class DbfImportChoice {
public:
    DbfImportChoice(const xbase::Table& destination, QString shortDatePattern);

    // Opens a newly chosen table; false, with the choice emptied, when it
    // cannot be opened or holds no record (why() tells).
    bool choose(QString path);
    void forget();

    bool chosen() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    const QString& why() const { return why_; }

    // The source's field names and types, in field order.
    const std::vector<QString>& columns() const { return matches_.columns(); }
    const std::vector<xbase::FieldType>& columnTypes() const { return types_; }
    // The first records as text (records marked deleted left out).
    const std::vector<std::vector<QString>>& browseRows() const { return browse_; }

    const std::vector<ImportField>& fields() const { return fields_; }
    const MatchList& matches() const { return matches_; }
    void setMatches(MatchList matches) { matches_ = std::move(matches); }
    bool canImport() const { return chosen() && matches_.matched() > 0; }

    // A source at its first record, for the run.
    std::unique_ptr<ImportSource> openSource() const;

    static constexpr int kBrowseRows = 200;

private:
    const xbase::Table& destination_;
    QString shortDatePattern_;
    std::vector<ImportField> fields_;
    QString path_;
    QString why_;
    std::vector<xbase::FieldType> types_;
    std::vector<std::vector<QString>> browse_;
    MatchList matches_;
};

}  // namespace vm
