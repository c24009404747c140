/*
 * Recognises the address files of releases 1.x and 2.x by the field names they must hold, and sets
 * up how such a file is imported. OlderReleaseSource wraps a DbfImportSource and checks the file
 * in a fixed order: not the destination itself, openable, not empty, and holding the release's
 * fields. Once constructed, it derives matches() and options() from the release found.
 * olderImportReport then turns the counts and issues of the finished import into the closing
 * message.
 */
#include "exchange/older_release.h"

#include <algorithm>

#include "xbase/table.h"

namespace vm {

namespace {

// Compared without regard to case; any extra fields in the layout do not matter.
bool hasField(const xbase::RecordLayout& layout, const std::string& name) {
    for (const xbase::Field& f : layout.fields()) {
        if (xbase::equalsIgnoreCase(f.name, name)) return true;
    }
    return false;
}

// What a 1.x field is called in the address file, where it differs.
std::string addressFieldOf(OlderRelease release, const std::string& sourceField) {
    if (release == OlderRelease::V1) {
        if (sourceField == "NOTES") return "CODES";
        if (sourceField == "CARRIER") return {};
    }
    // A 2.x TAG marks a record of the user's old session, not of this one.
    if (sourceField == "TAG") return {};
    return sourceField;
}

}  // namespace

QString releaseName(OlderRelease release) {
    return release == OlderRelease::V1 ? QStringLiteral("1.x") : QStringLiteral("2.x");
}

const std::vector<std::string>& olderReleaseFields(OlderRelease release) {
    // Built once on the first call; the returned references stay valid for the program's life.
    static const std::vector<std::string> v1 = {
        "LNAME",   "FNAME", "MIDDLE", "TITLE", "ORG",   "STREET", "CITY",    "STATE", "ZIP",
        "COUNTRY", "PHONE", "EMAIL",  "FAX",   "NOTES", "PREFIX", "CARRIER", "DATE",  "MEMO"};
    static const std::vector<std::string> v2 = {
        "LNAME",  "FNAME", "MIDDLE",  "TITLE", "ORG",    "STREET", "STREET2", "CITY",
        "STATE",  "ZIP",   "COUNTRY", "PHONE", "PHONE2", "EMAIL",  "FAX",     "CODES",
        "PREFIX", "DATE",  "USER1",   "USER2", "ISDEL",  "MEMO",   "TAG"};
    return release == OlderRelease::V1 ? v1 : v2;
}

bool hasOlderReleaseFields(const xbase::RecordLayout& layout, OlderRelease release) {
    for (const std::string& name : olderReleaseFields(release)) {
        if (!hasField(layout, name)) return false;
    }
    return true;
}

std::optional<OlderRelease> detectOlderRelease(const xbase::RecordLayout& layout) {
    // 2.x is tried first, so a layout holding the fields of both releases is taken as 2.x.
    for (OlderRelease release : {OlderRelease::V2, OlderRelease::V1}) {
        if (hasOlderReleaseFields(layout, release)) return release;
    }
    return std::nullopt;
}

MatchList olderReleaseMatches(OlderRelease release, const std::vector<QString>& columns) {
    MatchList matches(columns);
    const std::vector<std::string>& known = olderReleaseFields(release);
    for (int c = 0; c < matches.columnCount(); ++c) {
        // Upper-cased before the lookup, so a column "lname" matches LNAME.
        const std::string name = xbase::upperAscii(columns[std::size_t(c)].toStdString());
        // A column not in the release's list, such as an extra field, stays unmatched.
        if (std::find(known.begin(), known.end(), name) == known.end()) continue;
        if (const std::string field = addressFieldOf(release, name); !field.empty())
            matches.assign(c, field);
    }
    return matches;
}

// The options depend only on the release and the date pattern.
ImportOptions olderReleaseOptions(OlderRelease release, QString shortDatePattern) {
    ImportOptions options;
    options.shortDatePattern = std::move(shortDatePattern);
    options.noDate = ImportOptions::NoDate::LeaveEmpty;
    options.fillDeletedFlag = release == OlderRelease::V2;
    return options;
}

QString olderImportReport(const ImportResult& result) {
    QStringList lines{result.message};
    const ImportCounts& n = result.counts;
    if (n.cutValues > 0) {
        lines << QStringLiteral("%1 values too long for their fields were cut (in %2 records).")
                     .arg(n.cutValues)
                     .arg(n.cutRows);
    }
    if (n.datesLeftEmpty > 0) {
        lines << QStringLiteral("%1 records had a DATE that is no date; it was left empty.")
                     .arg(n.datesLeftEmpty);
    }
    if (n.skipped > 0) {
        lines << QStringLiteral("%1 records marked deleted in the file were not imported.")
                     .arg(n.skipped);
    }
    if (n.refused > 0) lines << QStringLiteral("%1 records could not be imported.").arg(n.refused);
    // At most the first 10 issues are looked at. Skipped ones are counted above rather than
    // listed, and the ellipsis depends on the total number of issues, skipped ones included.
    constexpr std::size_t shown = 10;
    for (std::size_t i = 0; i < result.issues.size() && i < shown; ++i) {
        if (result.issues[i].kind != ImportIssue::Kind::Skipped) lines << result.issues[i].text;
    }
    if (result.issues.size() > shown) lines << QStringLiteral("...");
    return lines.join(u'\n');
}

OlderReleaseSource::OlderReleaseSource(const std::filesystem::path& path,
                                       const xbase::Table& destination,
                                       std::optional<OlderRelease> expected,
                                       QString shortDatePattern)
    : shortDatePattern_(std::move(shortDatePattern)) {
    const QString shown = QString::fromStdString(path.string());
    // Checked here first so that self-import gets its own message; otherwise the catch below would
    // turn DbfImportSource's own refusal into "Unable to open".
    if (sameFile(path, destination.path())) throw ExchangeError("Cannot import a file to itself");
    try {
        dbf_ = std::make_unique<DbfImportSource>(path, destination, shortDatePattern_);
    } catch (const std::exception&) {
        throw ExchangeError(("Unable to open the file " + shown).toStdString());
    }
    // An empty file is refused before its fields are examined.
    if (dbf_->recordCount() == 0) {
        throw ExchangeError(("There are no records in " + shown).toStdString());
    }
    // With a release expected, only that release is checked: a 1.x file opened as 2.x is refused
    // rather than taken as 1.x.
    const std::optional<OlderRelease> found =
        expected ? (hasOlderReleaseFields(dbf_->layout(), *expected) ? expected : std::nullopt)
                 : detectOlderRelease(dbf_->layout());
    if (!found) {
        const QString which = expected
                                  ? QStringLiteral("a Velmontra %1 DBF").arg(releaseName(*expected))
                                  : QStringLiteral("a Velmontra 1.x or 2.x DBF");
        throw ExchangeError((shown + " does not appear to be " + which).toStdString());
    }
    // Set only once every check has passed; until then it holds the default V2.
    release_ = *found;
}

}  // namespace vm
