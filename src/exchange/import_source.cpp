/*
 * Reads rows from three kinds of files (comma-separated text, dBASE tables and vCard files) behind
 * the ImportSource interface. A caller reads columns() and then calls next() until it returns End
 * or Failed. The CSV source reads the first row in its constructor to fix the columns, and when
 * that row is data it keeps it in pending_ so the first next() returns it. The DBF source walks
 * records by number and turns each field into text. The vCard source parses the whole file up
 * front and maps each card's named values onto a fixed column list.
 */
#include "exchange/import_source.h"

#include <sys/stat.h>

#include "core/dates.h"
#include "exchange/csv_sample.h"
#include "exchange/import_match.h"
#include "exchange/vcard_mapping.h"

namespace vm {

namespace {

// Integer percent of done over total, capped at 100; a zero or negative total (an empty file, no
// records) gives 0. For example, 3 of 8 gives 300 / 8 = 37.
int percentOf(qint64 done, qint64 total) {
    if (total <= 0) return 0;
    return int(std::min<qint64>(100, done * 100 / total));
}

QString tooLong(qsizetype limit) {
    return QStringLiteral("the row is longer than %1 characters").arg(limit);
}

}  // namespace

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {
    }, sb{};
    // Any stat failure, not only a missing file, yields false.
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// -- CSV ---------------------------------------------------------------------

CsvSample CsvImportSource::sample(const QString& path, CsvReadOptions options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ExchangeError("cannot read " + path.toStdString() + ": " +
                            file.errorString().toStdString());
    }
    CsvReader reader(file, options);
    return sampleCsv(reader);
}

// The first row is read here, before any next(), so columns_ is known as soon as the object
// exists. Every status but Row throws, so a constructed source always has at least one column
// name.
CsvImportSource::CsvImportSource(const QString& path, FirstRow firstRow, CsvReadOptions options)
    : file_(path), maxRowLength_(options.maxRowLength) {
    if (!file_.open(QIODevice::ReadOnly)) {
        throw ExchangeError("cannot read " + path.toStdString() + ": " +
                            file_.errorString().toStdString());
    }
    reader_ = std::make_unique<CsvReader>(file_, options);
    CsvRow first;
    switch (reader_->next(first)) {
        case CsvReader::Status::Row:
            break;
        case CsvReader::Status::RowTooLong:
            throw ExchangeError("the first row of " + path.toStdString() + " is longer than " +
                                std::to_string(maxRowLength_) + " characters");
        case CsvReader::Status::UnclosedQuote:
            throw ExchangeError("a quote in " + path.toStdString() + " is never closed");
        case CsvReader::Status::End:
            throw ExchangeError(path.toStdString() + " holds no row");
        case CsvReader::Status::ReadError:
            throw ExchangeError("cannot read " + path.toStdString());
    }
    const QStringList names = columnNames(first, firstRow);
    columns_.assign(names.begin(), names.end());
    // A header row is consumed here and never returned; a data row waits in pending_ and is
    // returned by the first next() before the reader moves on.
    if (firstRow == FirstRow::Data) pending_ = std::move(first);
}

ImportSource::Step CsvImportSource::next(SourceRow& row, QString& reason) {
    CsvRow csv;
    CsvReader::Status status;
    if (pending_) {
        csv = std::move(*pending_);
        pending_.reset();
        status = CsvReader::Status::Row;
    } else {
        status = reader_->next(csv);
    }
    // Set for every status, so a Skip reason points at the line where the bad row began.
    row.position = csv.line;
    switch (status) {
        case CsvReader::Status::Row:
            // Values past the last column are dropped; a shorter row is left short.
            if (csv.fields.size() > columns_.size()) csv.fields.resize(columns_.size());
            row.values = std::move(csv.fields);
            return Step::Row;
        case CsvReader::Status::RowTooLong:
            reason = tooLong(maxRowLength_);
            return Step::Skip;
        case CsvReader::Status::UnclosedQuote:
            // What was read runs to the end of the file: not a record.
            reason = QStringLiteral("a quote opened here is never closed");
            return Step::Skip;
        case CsvReader::Status::End:
            return Step::End;
        case CsvReader::Status::ReadError:
            reason = QStringLiteral("the file cannot be read on: ") + file_.errorString();
            return Step::Failed;
    }
    // Reached only for a status outside the enumeration; it ends the source.
    return Step::End;
}

int CsvImportSource::percentDone() const {
    // Progress is the reader's offset against its size.
    return percentOf(reader_->offset(), reader_->size());
}

// -- DBF ---------------------------------------------------------------------

namespace {

// Called from the member initializer list, so the self-import check runs before table_ is
// constructed.
xbase::Table openSourceTable(const std::filesystem::path& path, const xbase::Table& destination) {
    if (sameFile(path, destination.path())) {
        throw ExchangeError("cannot import " + path.string() + " into itself");
    }
    return xbase::Table::open(path, xbase::OpenMode::ReadOnly);
}

// "12.50" as "12.5", "7.00" as "7".
QString withoutTrailingZeros(QString number) {
    // A value without a point has no fractional zeros: "100" must stay "100", not become "1".
    if (!number.contains(u'.')) return number;
    while (number.endsWith(u'0')) number.chop(1);
    // "7.00" loses its zeros to "7.", and the bare point goes too, leaving "7".
    if (number.endsWith(u'.')) number.chop(1);
    return number;
}

}  // namespace

DbfImportSource::DbfImportSource(const std::filesystem::path& path, const xbase::Table& destination,
                                 QString shortDatePattern)
    : table_(openSourceTable(path, destination)), shortDatePattern_(std::move(shortDatePattern)) {
    table_.setShowDeleted(true);  // skipped one by one, so each is accounted for
    for (const xbase::Field& f : table_.layout().fields()) {
        columns_.push_back(QString::fromStdString(f.name));
    }
}

QString DbfImportSource::valueOf(std::size_t field) const {
    const xbase::Field& f = table_.layout()[field];
    // General fields are not read and come over as an empty value.
    if (f.type == xbase::FieldType::General) return {};
    const QString text = QString::fromStdString(table_.getString(field));
    switch (f.type) {
        case xbase::FieldType::Numeric:
        case xbase::FieldType::Float:
            return withoutTrailingZeros(text);
        case xbase::FieldType::Logical:
            // An empty logical stays empty; "T" gives "true" and any other text gives "false".
            return text.isEmpty() ? text
                   : text == u"T" ? QStringLiteral("true")
                                  : QStringLiteral("false");
        case xbase::FieldType::Date:
            return displayDate(text, shortDatePattern_);
        default:
            return text;
    }
}

ImportSource::Step DbfImportSource::next(SourceRow& row, QString& reason) {
    // Records are numbered from 1. With 3 records, the calls read 1, 2 and 3, and the fourth call
    // sees 4 > 3 and ends.
    if (nextRecord_ > table_.recordCount()) return Step::End;
    row.position = nextRecord_;
    try {
        // Advanced before the deleted check, so a skipped or failed record is not read again on
        // the next call.
        table_.go(nextRecord_++);
        if (table_.isDeleted()) {
            reason = QStringLiteral("the record is marked deleted");
            return Step::Skip;
        }
        row.values.clear();
        for (std::size_t i = 0; i < table_.layout().size(); ++i) row.values.push_back(valueOf(i));
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
        return Step::Failed;
    }
    return Step::Row;
}

int DbfImportSource::percentDone() const {
    // nextRecord_ - 1 is the number of records already handed out: after record 3 of 4,
    // nextRecord_ is 4, and 3 * 100 / 4 gives 75.
    return percentOf(nextRecord_ - 1, table_.recordCount());
}

// -- vCard -------------------------------------------------------------------

VCardImportSource::VCardImportSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ExchangeError("cannot read " + path.toStdString() + ": " +
                            file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    // All cards are parsed here; any problems found are kept in read_ for notes().
    read_ = readVCards(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    for (const char* name :
         {"LNAME", "FNAME", "MIDDLE", "PREFIX", "TITLE", "ORG", "STREET", "STREET2", "CITY",
          "STATE", "ZIP", "COUNTRY", "PHONE", "PHONE2", "FAX", "EMAIL", "MEMO"}) {
        columns_.push_back(QLatin1String(name));
    }
}

ImportSource::Step VCardImportSource::next(SourceRow& row, QString&) {
    // This source never skips or fails, so `reason` is left untouched.
    if (nextCard_ >= read_.cards.size()) return Step::End;
    const RecordValues values = recordFromVCard(read_.cards[nextCard_++]);
    // 1-based, because nextCard_ has already been advanced.
    row.position = qint64(nextCard_);
    // Every column starts empty, so a column the card does not fill stays empty. A name outside
    // the column list is dropped, and a name given twice keeps its last value.
    row.values.assign(columns_.size(), QString());
    for (const auto& [name, text] : values) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c] == QLatin1String(name.c_str()))
                row.values[c] = QString::fromStdString(text);
        }
    }
    return Step::Row;
}

int VCardImportSource::percentDone() const {
    return percentOf(qint64(nextCard_), qint64(read_.cards.size()));
}

std::vector<QString> VCardImportSource::notes() const {
    std::vector<QString> notes;
    for (const VCardProblem& p : read_.problems) {
        // Each problem is shown with the line it was found on.
        notes.push_back(QStringLiteral("line %1: %2").arg(p.line).arg(p.text));
    }
    return notes;
}

}  // namespace vm
