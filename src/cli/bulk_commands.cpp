#include "cli/bulk_commands.h"

#include <QString>
#include <stdexcept>

#include "cli/address_commands.h"
#include "cli/subcommand_args.h"
#include "exchange/csv_writer.h"
#include "filters/filter_query.h"
#include "maintenance/bulk/case_conversion.h"
#include "maintenance/bulk/replace_values.h"
#include "maintenance/bulk/zip_count.h"
#include "xbase/table.h"

namespace vm::cli {

const char* const kBulkUsage =
    "  zipcount FILE.DBF [--digits 3|5] [--filter F.FLT]\n"
    "                                records a ZIP code, as CSV (zip,count) on standard output\n"
    "  replace FILE.DBF --field F --find TEXT --with TEXT [--filter F.FLT]\n"
    "          [--contains] [--ignore-case] [--matching-text]\n"
    "                                sets field F to TEXT where it equals (or contains) the\n"
    "                                find text; --matching-text replaces only that text\n"
    "  case FILE.DBF --fields F1,F2|all --to upper|lower|capital [--filter F.FLT]\n"
    "                                rewrites the fields' letters in that case\n"
    "Records flagged in ISDEL are left out of zipcount and case; replace takes them.\n"
    "A new value wider than its field is skipped, never cut.\n";

namespace {

struct BulkOptions {
    std::string command, table, filter;
    std::string field, find, with, fields, to;
    bool findGiven = false, withGiven = false;
    bool contains = false, ignoreCase = false, matchingText = false;
    int digits = 5;
};

BulkOptions parse(const std::vector<std::string>& args) {
    BulkOptions o;
    o.command = args.at(0);
    const bool replacing = o.command == "replace";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--filter") {
            o.filter = value();
        } else if (o.command == "zipcount" && a == "--digits") {
            const std::string& d = value();
            if (d != "3" && d != "5") throw std::runtime_error("--digits takes 3 or 5, not " + d);
            o.digits = d == "3" ? 3 : 5;
        } else if (replacing && a == "--field") {
            o.field = value();
        } else if (replacing && a == "--find") {
            o.find = value();
            o.findGiven = true;
        } else if (replacing && a == "--with") {
            o.with = value();
            o.withGiven = true;
        } else if (replacing && a == "--contains") {
            o.contains = true;
        } else if (replacing && a == "--ignore-case") {
            o.ignoreCase = true;
        } else if (replacing && a == "--matching-text") {
            o.matchingText = true;
        } else if (o.command == "case" && a == "--fields") {
            o.fields = value();
        } else if (o.command == "case" && a == "--to") {
            o.to = value();
        } else if (isPlainArgument(a) && o.table.empty()) {
            o.table = a;
        } else {
            throw std::runtime_error(o.command + " does not take " + a);
        }
    }
    if (o.table.empty()) throw std::runtime_error(o.command + " needs an address file");
    if (replacing && (o.field.empty() || !o.findGiven || !o.withGiven)) {
        throw std::runtime_error("replace needs --field, --find and --with");
    }
    if (o.command == "case" && (o.fields.empty() || o.to.empty())) {
        throw std::runtime_error("case needs --fields and --to");
    }
    return o;
}

// The user's filter expression of a filter file, without the exclusion of
// ISDEL records the main window adds to it.
std::string filterText(const std::string& filterFile) {
    std::string query;
    const AddressOutcome built = filterFileQuery(filterFile, query);
    if (!built.ok) throw std::runtime_error(built.message);
    const std::string alone = engineQuery(QString()).toStdString();
    const std::string joined = engineQuery(QStringLiteral("X")).toStdString().substr(1);
    if (query == alone) return {};
    if (query.size() >= joined.size() && query.ends_with(joined)) {
        return query.substr(0, query.size() - joined.size());
    }
    return query;
}

// The query of the main window: the filter and the exclusion of ISDEL.
std::string mainWindowQuery(const std::string& filterFile) {
    const std::string filter = filterFile.empty() ? std::string() : filterText(filterFile);
    return engineQuery(QString::fromStdString(filter)).toStdString();
}

int runZipCount(const BulkOptions& o, std::ostream& out, std::ostream& err) {
    xbase::Table table = xbase::Table::open(o.table, xbase::OpenMode::ReadOnly);
    table.setShowDeleted(false);
    table.setQuery(mainWindowQuery(o.filter));
    ZipCountRun run(table, o.digits);
    const std::uint32_t every = std::max<std::uint32_t>(100, table.recordCount() / 10 / 100 * 100);
    err << "Reading database records...\n";
    const std::optional<ZipTally> tally = run.run([&](std::uint32_t recNo) {
        if (recNo % every == 0) err << "Reading record " << recNo << "\n";
    });
    err << "Sorting Zip Codes...\n";
    CsvWriter csv(out);
    csv.writeRow({"zip", "count"});
    for (const auto& list : {tally->zipCodes(), tally->otherKeys()}) {
        for (const ZipTally::Entry& e : list) {
            csv.writeRow({e.key.toStdString(), std::to_string(e.count)});
        }
    }
    if (tally->blanks() > 0) csv.writeRow({"BLANK", std::to_string(tally->blanks())});
    err << "Finished counting.\n";
    return 0;
}

// The field by its name or by the name the window lists it under.
const ReplaceField& replaceFieldOf(const std::string& given) {
    const QString name = QString::fromStdString(given);
    for (const ReplaceField& f : replaceFields()) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(f.caption), Qt::CaseInsensitive) == 0) {
            return f;
        }
    }
    throw std::runtime_error("replace takes the field " + given +
                             " nowhere (try LNAME, CITY, ...)");
}

BulkProgressFn percentLines(std::ostream& err, const char* what) {
    return [&err, what, last = -1](const BulkProgress& p) mutable {
        if (p.percent / 10 == last) return;
        last = p.percent / 10;
        err << what << p.percent << "%\n";
    };
}

int runReplace(const BulkOptions& o, std::ostream& err) {
    const ReplaceField& field = replaceFieldOf(o.field);
    ReplaceSettings s;
    s.field = field.name;
    s.fieldCaption = QString::fromLatin1(field.caption);
    s.exactMatch = !o.contains;
    s.find = QString::fromStdString(o.find);
    s.caseSensitive = !o.ignoreCase;
    s.replaceWhole = !o.matchingText;
    s.replaceWith = QString::fromStdString(o.with);
    const std::string filter = o.filter.empty() ? std::string() : filterText(o.filter);
    s.filteredOnly = !filter.empty();
    xbase::Table table = xbase::Table::open(o.table);
    err << replaceConfirmation(s).replace(u'\r', u'\n').toStdString() << "\n";
    const ReplaceResult result =
        SearchReplaceRun(table, s, filter).run(percentLines(err, "Replacing Records "));
    table.close();
    err << QString(result.message).replace(QLatin1String("\r\n"), QLatin1String("\n")).toStdString()
        << "\n";
    if (result.refusal) return 1;
    err << "Replacement done\n";
    return 0;
}

CaseMode caseModeOf(const std::string& to) {
    if (to == "upper") return CaseMode::Upper;
    if (to == "lower") return CaseMode::Lower;
    if (to == "capital") return CaseMode::Capitalized;
    throw std::runtime_error("--to takes upper, lower or capital, not " + to);
}

std::vector<std::string> caseFieldNames(const std::string& given) {
    std::vector<std::string> names;
    if (QString::fromStdString(given).compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        for (const CaseField& f : caseFields()) names.emplace_back(f.name);
        return names;
    }
    for (const QString& part : QString::fromStdString(given).split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        bool offered = false;
        for (const CaseField& f : caseFields()) {
            offered = offered || name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0;
        }
        if (!offered) {
            throw std::runtime_error("case does not convert the field " + name.toStdString());
        }
        names.push_back(name.toStdString());
    }
    if (names.empty()) throw std::runtime_error("No fields checked for conversion");
    return names;
}

int runCase(const BulkOptions& o, std::ostream& err) {
    const CaseMode mode = caseModeOf(o.to);
    const std::vector<std::string> names = caseFieldNames(o.fields);
    xbase::Table table = xbase::Table::open(o.table);
    table.setShowDeleted(false);
    CaseScope scope = CaseScope::AllRecords;
    if (!o.filter.empty()) {
        table.setQuery(mainWindowQuery(o.filter));
        scope = CaseScope::MatchingFilter;
    }
    const CaseResult result =
        CaseConversion(table, names, mode, scope).run(percentLines(err, "Converting Records "));
    table.close();
    err << "Converted " << result.converted << " records\n";
    return 0;
}

}  // namespace

std::optional<int> runBulkCommand(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
    if (args.empty()) return std::nullopt;
    const std::string& command = args[0];
    if (command != "zipcount" && command != "replace" && command != "case") return std::nullopt;
    return runReportingErrors(err, [&] {
        const BulkOptions o = parse(args);
        if (command == "zipcount") return runZipCount(o, out, err);
        if (command == "replace") return runReplace(o, err);
        return runCase(o, err);
    });
}

}  // namespace vm::cli
