#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/import_match.h"
#include "exchange/import_run.h"
#include "exchange/import_source.h"

namespace xbase {
class RecordLayout;
class Table;
}  // namespace xbase

namespace vm {

// The address files of this program's releases 1.x and 2.x.
enum class OlderRelease { V1 = 1, V2 = 2 };

// "1.x" or "2.x".
QString releaseName(OlderRelease release);

// The fields a file of the release has at least; it may have more.
const std::vector<std::string>& olderReleaseFields(OlderRelease release);
bool hasOlderReleaseFields(const xbase::RecordLayout& layout, OlderRelease release);
// The release whose fields the file has, 2.x first; nothing for neither.
std::optional<OlderRelease> detectOlderRelease(const xbase::RecordLayout& layout);

// The fixed correspondence of the release's fields to the address fields,
// over the source's columns: the same names, but a 1.x file's NOTES fills
// CODES and its CARRIER nothing; ISDEL is a 2.x file's own.
MatchList olderReleaseMatches(OlderRelease release, const std::vector<QString>& columns);

// How an older file is imported: its dates were never checked, so a DATE
// that is no date is left empty (and reported) rather than losing the
// record; a 2.x file's deleted flag is carried over.
ImportOptions olderReleaseOptions(OlderRelease release, QString shortDatePattern);

// The message that ends an import of an older file: the outcome, then how
// many values were cut, dates left empty and records left behind, with the
// first of those records named.
QString olderImportReport(const ImportResult& result);

// An older release's address file, opened read-only and checked. Records
// marked deleted in the file are skipped; memos come over as they are.
class OlderReleaseSource : public ImportSource {
public:
    // Refuses (ExchangeError, in the user's words) the destination's own
    // file under any name, a file that cannot be opened, one without
    // records and one that lacks a field of `expected` (or, with none
    // expected, of either release).
    OlderReleaseSource(const std::filesystem::path& path, const xbase::Table& destination,
                       std::optional<OlderRelease> expected, QString shortDatePattern);

    OlderRelease release() const { return release_; }
    MatchList matches() const { return olderReleaseMatches(release_, columns()); }
    ImportOptions options() const { return olderReleaseOptions(release_, shortDatePattern_); }

    const std::vector<QString>& columns() const override { return dbf_->columns(); }
    Step next(SourceRow& row, QString& reason) override { return dbf_->next(row, reason); }
    int percentDone() const override { return dbf_->percentDone(); }
    QString positionWord() const override { return dbf_->positionWord(); }

private:
    std::unique_ptr<DbfImportSource> dbf_;
    OlderRelease release_ = OlderRelease::V2;
    QString shortDatePattern_;
};

}  // namespace vm
