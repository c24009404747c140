#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/csv_sample.h"
#include "exchange/import_match.h"
#include "exchange/import_source.h"
#include "exchange/text_encoding.h"

namespace xbase {
class Table;
}

namespace vm {

// The text file an import reads and how: a comma-separated file with its
// encoding and the role of its first row, or a vCard file, whose cards fill
// fixed fields. Holds the sample the user matches columns on and the
// matches, proposed from a header row and changed by the user.
class CsvImportChoice {
public:
    enum class Kind { None, Csv, VCard };

    explicit CsvImportChoice(const xbase::Table& destination);

    // Samples a newly chosen file; false, with the choice emptied, when it
    // cannot be imported (why() tells). A file ending in .vcf is a vCard file.
    bool choose(QString path);
    void forget();

    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    // Why the last choice was refused, for the user.
    const QString& why() const { return why_; }

    // The encoding found in the file's first bytes, and the one in use.
    DetectedEncoding detectedEncoding() const { return detected_; }
    TextEncoding encoding() const { return encoding_; }
    // Reads the sample again in another encoding; the matches stay.
    void setEncoding(TextEncoding encoding);

    FirstRow firstRow() const { return firstRow_; }
    // Names the columns from the first row or by number; matches are
    // proposed afresh.
    void setFirstRow(FirstRow firstRow);

    // The columns offered for matching, in file order.
    const std::vector<QString>& columns() const { return matches_.columns(); }
    // The sampled records (without a header row), each as many values as
    // there are columns.
    std::vector<std::vector<QString>> sampleRows() const;

    const std::vector<ImportField>& fields() const { return fields_; }
    const MatchList& matches() const { return matches_; }
    void setMatches(MatchList matches) { matches_ = std::move(matches); }
    bool canImport() const { return kind_ != Kind::None && matches_.matched() > 0; }

    // A source positioned at the first record, for the run.
    std::unique_ptr<ImportSource> openSource() const;

    // "UTF-8", "UTF-8 with byte order mark", "Windows-1252".
    static QString encodingName(TextEncoding encoding, bool withMark = false);

private:
    bool sample();
    void proposeMatches();

    const xbase::Table& destination_;
    std::vector<ImportField> fields_;
    Kind kind_ = Kind::None;
    QString path_;
    QString why_;
    DetectedEncoding detected_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    FirstRow firstRow_ = FirstRow::Data;
    CsvSample sample_;
    MatchList matches_;
};

}  // namespace vm
