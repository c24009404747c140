/*
 * Lets the user pick a text file to import and holds what the matching dialog needs from it.
 * choose() empties the old choice and refuses the address file and its memo and index files. A
 * vCard file then has its first card read and its columns matched to fields of the same name. A
 * comma-separated file has its encoding detected, its rows sampled and its matches proposed from a
 * header row. setEncoding and setFirstRow sample or propose again for the same file, and
 * openSource gives the run a fresh reader with the settings in force.
 */
#include "exchange/windows/csv_import_choice.h"

#include <QFile>
#include <QFileInfo>

#include "xbase/table.h"

namespace vm {

namespace {

const QString kRefused = QStringLiteral("Unable to import from this file");

// The address file, its memo or its index under any name: reading one of
// them while the import writes it would read records half written.
bool isPartOf(const std::filesystem::path& chosen, const xbase::Table& destination) {
    // sibling starts as the address file's path; replace_extension changes it in place, so each
    // pass swaps only the extension, and both letter cases are tried for the memo and the index.
    std::filesystem::path sibling = destination.path();
    if (sameFile(chosen, sibling)) return true;
    for (const char* extension : {".FPT", ".fpt", ".CDX", ".cdx"}) {
        if (sameFile(chosen, sibling.replace_extension(extension))) return true;
    }
    return false;
}

// Only the first 64 KiB are looked at; the second argument tells detectEncoding whether that head
// is the whole file. A file that cannot be opened gives a default DetectedEncoding instead of an
// error.
DetectedEncoding detectFileEncoding(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(64 * 1024);
    return detectEncoding(std::string_view(head.constData(), std::size_t(head.size())),
                          file.atEnd());
}

}  // namespace

CsvImportChoice::CsvImportChoice(const xbase::Table& destination)
    : destination_(destination), fields_(importFields(destination)) {}

// Only Windows-1252 has its own name; every other encoding is named as UTF-8, and withMark only
// changes the UTF-8 name.
QString CsvImportChoice::encodingName(TextEncoding encoding, bool withMark) {
    if (encoding == TextEncoding::Windows1252) return QStringLiteral("Windows-1252");
    return withMark ? QStringLiteral("UTF-8 with byte order mark") : QStringLiteral("UTF-8");
}

// why_ is left alone, so a refusal's reason survives the forget() that follows it.
void CsvImportChoice::forget() {
    kind_ = Kind::None;
    path_.clear();
    sample_ = {};
    matches_ = {};
}

bool CsvImportChoice::choose(QString path) {
    forget();
    why_.clear();
    // Checked before path_ is stored, so a refused choice leaves path() empty.
    if (isPartOf(path.toStdString(), destination_)) {
        why_ = kRefused + QStringLiteral(": it is the open address file itself.");
        return false;
    }
    path_ = path;
    // The suffix alone makes a vCard file, in any letter case (.VCF or .vcf); encoding and
    // first-row settings do not apply to it.
    if (QFileInfo(path).suffix().compare(u"vcf", Qt::CaseInsensitive) == 0) {
        try {
            VCardImportSource cards(path);
            SourceRow row;
            QString reason;
            // Only the first card is read, to prove that the file holds one; its values are not
            // kept.
            if (cards.next(row, reason) != ImportSource::Step::Row) {
                why_ = kRefused + QStringLiteral(": it holds no card.");
                forget();
                return false;
            }
            // Each column goes to the field of exactly its name, and only when findImportField
            // finds it among the address fields; the other columns stay unmatched.
            MatchList identity(cards.columns());
            for (int c = 0; c < identity.columnCount(); ++c) {
                const std::string name = identity.columns()[std::size_t(c)].toStdString();
                if (findImportField(fields_, identity.columns()[std::size_t(c)]))
                    identity.assign(c, name);
            }
            matches_ = std::move(identity);
            kind_ = Kind::VCard;
            return true;
        } catch (const std::exception& e) {
            why_ = kRefused + QStringLiteral(": ") + QString::fromStdString(e.what());
            forget();
            return false;
        }
    }
    // The encoding in use starts as the detected one; setEncoding may change it later.
    detected_ = detectFileEncoding(path);
    encoding_ = detected_.encoding;
    kind_ = Kind::Csv;
    // On refusal, sample() has already set why_; forget() empties the rest of the choice.
    if (!sample()) {
        forget();
        return false;
    }
    // The sample's guess at the first row's role becomes the starting setting, so the proposals
    // below use it.
    firstRow_ = sample_.proposedFirstRow;
    proposeMatches();
    return true;
}

bool CsvImportChoice::sample() {
    CsvReadOptions options;
    options.encoding = encoding_;
    try {
        sample_ = CsvImportSource::sample(path_, options);
    } catch (const std::exception& e) {
        why_ = kRefused + QStringLiteral(": ") + QString::fromStdString(e.what());
        return false;
    }
    // At least two rows are needed whatever the first row's role, so a file of a single line is
    // refused. A stop for any reason other than the two below gives the bare refusal.
    if (sample_.rows.size() >= 2) return true;
    why_ = kRefused;
    if (sample_.stoppedAt == CsvReader::Status::RowTooLong) {
        // options leaves the row length at its default, so the message quotes
        // kDefaultMaxRowLength.
        why_ += QStringLiteral(": line %1 is longer than %2 characters.")
                    .arg(sample_.stoppedLine)
                    .arg(CsvReadOptions::kDefaultMaxRowLength);
    } else if (sample_.stoppedAt == CsvReader::Status::UnclosedQuote) {
        why_ +=
            QStringLiteral(": a quote opened on line %1 is never closed.").arg(sample_.stoppedLine);
    }
    return false;
}

void CsvImportChoice::proposeMatches() {
    const QStringList names = columnNames(sample_.rows.front(), firstRow_);
    const std::vector<QString> columns(names.begin(), names.end());
    // Only named columns get proposals; numbered columns start with no match at all.
    matches_ = firstRow_ == FirstRow::Names
                   ? proposeCsvMatches(columns, ContactPreset::None, fields_)
                   : MatchList(columns);
}

void CsvImportChoice::setFirstRow(FirstRow firstRow) {
    // vCard and empty choices are left as they are, since their columns are fixed.
    if (kind_ != Kind::Csv) return;
    firstRow_ = firstRow;
    proposeMatches();
}

void CsvImportChoice::setEncoding(TextEncoding encoding) {
    // Choosing the encoding already in use does nothing, so the user's matches are not proposed
    // afresh.
    if (kind_ != Kind::Csv || encoding == encoding_) return;
    const TextEncoding before = encoding_;
    const MatchList kept = matches_;
    encoding_ = encoding;
    // A failed sample may already have replaced sample_ with the short one, so the old encoding is
    // read again; matches_ is not touched on this path.
    if (!sample()) {
        // The file read before in the other encoding; keep that.
        encoding_ = before;
        sample();
        return;
    }
    proposeMatches();
    // Old matches carry over only when the column count is unchanged, and then they replace the
    // fresh proposals entirely. For example, if only column 2 was matched to CITY before, the
    // result matches only column 2 to CITY, even if column 0 was just proposed.
    if (kept.columnCount() != matches_.columnCount()) return;
    MatchList same(matches_.columns());
    for (int c = 0; c < kept.columnCount(); ++c) {
        if (!kept.fieldOf(c).empty()) same.assign(c, kept.fieldOf(c));
    }
    matches_ = std::move(same);
}

// Empty for vCard. Each row is padded with empty strings or cut to the column count, so a short or
// long line still lines up with the columns.
std::vector<std::vector<QString>> CsvImportChoice::sampleRows() const {
    std::vector<std::vector<QString>> rows;
    if (kind_ != Kind::Csv) return rows;
    const std::size_t width = matches_.columns().size();
    const std::size_t first = firstRow_ == FirstRow::Names ? 1 : 0;
    for (std::size_t r = first; r < sample_.rows.size(); ++r) {
        std::vector<QString> values = sample_.rows[r].fields;
        values.resize(width);
        rows.push_back(std::move(values));
    }
    return rows;
}

// A new reader on every call, from path_, with the current encoding and first-row role; a vCard
// reader takes neither.
std::unique_ptr<ImportSource> CsvImportChoice::openSource() const {
    if (kind_ == Kind::VCard) return std::make_unique<VCardImportSource>(path_);
    CsvReadOptions options;
    options.encoding = encoding_;
    return std::make_unique<CsvImportSource>(path_, firstRow_, options);
}

}  // namespace vm
