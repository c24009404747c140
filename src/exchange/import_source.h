#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/csv_reader.h"
#include "exchange/csv_sample.h"
#include "exchange/vcard_reader.h"
#include "xbase/table.h"

namespace vm {

// One row of a source: its values by column, and where it stands in the
// source for the messages (a line, a record number, a card number).
struct SourceRow {
    qint64 position = 0;
    std::vector<QString> values;  // may be shorter than the columns: the rest is empty
};

// What an import reads, row by row.
class ImportSource {
public:
    enum class Step {
        Row,     // `row` holds the next row
        Skip,    // a row at row.position cannot be imported; `reason` says why
        End,     // no more rows
        Failed,  // the source cannot be read on; `reason` says why
    };

    virtual ~ImportSource() = default;
    virtual const std::vector<QString>& columns() const = 0;
    virtual Step next(SourceRow& row, QString& reason) = 0;
    virtual int percentDone() const = 0;
    // "line", "record", "card": what a position counts.
    virtual QString positionWord() const = 0;
    // Problems found outside any row (a vCard file's stray lines).
    virtual std::vector<QString> notes() const { return {}; }
};

// A comma-separated file. Its first row sets the columns: their names when
// it names them (it is then no record), else "Field 1", "Field 2" ...;
// values of a longer row beyond them are not read.
class CsvImportSource : public ImportSource {
public:
    // Throws ExchangeError when the file cannot be read or holds no row.
    CsvImportSource(const QString& path, FirstRow firstRow, CsvReadOptions options = {});
    // Reads only the first rows, to propose the first row's role.
    static CsvSample sample(const QString& path, CsvReadOptions options = {});

    const std::vector<QString>& columns() const override { return columns_; }
    Step next(SourceRow& row, QString& reason) override;
    int percentDone() const override;
    QString positionWord() const override { return QStringLiteral("line"); }

private:
    QFile file_;
    std::unique_ptr<CsvReader> reader_;
    std::vector<QString> columns_;
    std::optional<CsvRow> pending_;  // the first row, when it is data
    qsizetype maxRowLength_;
};

// Any dBASE or FoxPro table, read-only, in record order. Values are read as
// text: character and memo fields as they stand, numbers without padding or
// trailing zeros, logicals "true" or "false", dates in the short-date pattern
// and the Visual FoxPro types as the engine formats them. Records marked
// deleted are skipped.
class DbfImportSource : public ImportSource {
public:
    // Refuses, before opening it, a source that is the destination's own
    // file under any name (a link, another spelling).
    DbfImportSource(const std::filesystem::path& path, const xbase::Table& destination,
                    QString shortDatePattern);

    const std::vector<QString>& columns() const override { return columns_; }
    Step next(SourceRow& row, QString& reason) override;
    int percentDone() const override;
    QString positionWord() const override { return QStringLiteral("record"); }
    const xbase::RecordLayout& layout() const { return table_.layout(); }
    // Records in the file, those marked deleted too.
    std::uint32_t recordCount() const { return table_.recordCount(); }

private:
    QString valueOf(std::size_t field) const;

    xbase::Table table_;
    std::vector<QString> columns_;
    QString shortDatePattern_;
    std::uint32_t nextRecord_ = 1;
};

// The cards of a vCard file; the columns are the address fields a card
// fills, by name, so the matches are the identity.
class VCardImportSource : public ImportSource {
public:
    explicit VCardImportSource(const QString& path);

    const std::vector<QString>& columns() const override { return columns_; }
    Step next(SourceRow& row, QString& reason) override;
    int percentDone() const override;
    QString positionWord() const override { return QStringLiteral("card"); }
    std::vector<QString> notes() const override;

private:
    VCardReadResult read_;
    std::vector<QString> columns_;
    std::size_t nextCard_ = 0;
};

// Whether both paths name the same file (device and inode), whatever the
// spelling. False when either does not exist.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vm
