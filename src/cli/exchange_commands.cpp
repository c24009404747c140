#include "cli/exchange_commands.h"

#include <QString>
#include <stdexcept>

#include "cli/print_sources.h"
#include "cli/subcommand_args.h"
#include "core/address_file.h"
#include "core/shortdate.h"
#include "exchange/export_run.h"
#include "exchange/import_run.h"
#include "exchange/older_release.h"
#include "xbase/table.h"

namespace vm::cli {
namespace {

enum class Format { None, Csv, Dbf, VCard, Older };

struct ExchangeOptions {
    std::string command;
    std::string table;
    std::string other;  // the source of an import, the target of an export
    Format format = Format::None;
    std::string match, preset, encoding, firstRow;
    std::string filter, fields, order;
    std::optional<OlderRelease> olderRelease;  // with --older: the release named, if one is
};

ExchangeOptions parse(const std::vector<std::string>& args) {
    ExchangeOptions o;
    o.command = args.at(0);
    const bool importing = o.command == "import";
    auto setFormat = [&](Format f) {
        if (o.format != Format::None && o.format != f) {
            throw std::runtime_error(o.command +
                                     (importing ? " takes one of --csv, --dbf, --vcard and --older"
                                                : " takes one of --csv, --dbf and --vcard"));
        }
        o.format = f;
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--csv") {
            setFormat(Format::Csv);
        } else if (a == "--dbf") {
            setFormat(Format::Dbf);
        } else if (a == "--vcard") {
            setFormat(Format::VCard);
        } else if (importing && a == "--older") {
            setFormat(Format::Older);
            if (i + 1 < args.size() && (args[i + 1] == "1" || args[i + 1] == "2")) {
                o.olderRelease = args[++i] == "1" ? OlderRelease::V1 : OlderRelease::V2;
            }
        } else if (importing && a == "--match") {
            o.match = value();
        } else if (importing && a == "--preset") {
            o.preset = value();
        } else if (importing && a == "--encoding") {
            o.encoding = value();
        } else if (importing && a == "--first-row") {
            o.firstRow = value();
        } else if (!importing && a == "--filter") {
            o.filter = value();
        } else if (!importing && a == "--fields") {
            o.fields = value();
        } else if (!importing && a == "--order") {
            o.order = value();
        } else if (isPlainArgument(a) && o.table.empty()) {
            o.table = a;
        } else if (isPlainArgument(a) && o.other.empty()) {
            o.other = a;
        } else {
            throw std::runtime_error(o.command + " does not take " + a);
        }
    }
    if (o.other.empty()) {
        throw std::runtime_error(o.command + (importing
                                                  ? " needs an address file and a source file"
                                                  : " needs an address file and a target file"));
    }
    if (o.format == Format::None) {
        throw std::runtime_error(o.command +
                                 (importing ? " needs one of --csv, --dbf, --vcard and --older"
                                            : " needs one of --csv, --dbf and --vcard"));
    }
    if (o.format == Format::Older &&
        !(o.match.empty() && o.preset.empty() && o.encoding.empty() && o.firstRow.empty())) {
        throw std::runtime_error("--older fills the fields by itself; it takes no other option");
    }
    if (!o.preset.empty() && o.format != Format::Csv) {
        throw std::runtime_error("--preset applies to --csv only");
    }
    if (!o.match.empty() && o.format == Format::VCard) {
        throw std::runtime_error("a vCard fills its fields by itself; --match does not apply");
    }
    return o;
}

ContactPreset presetOf(const std::string& name) {
    if (name.empty()) return ContactPreset::None;
    if (name == "outlook") return ContactPreset::Outlook;
    if (name == "google") return ContactPreset::GoogleContacts;
    throw std::runtime_error("--preset takes outlook or google, not " + name);
}

CsvReadOptions csvOptions(const std::string& encoding) {
    CsvReadOptions options;
    if (encoding == "utf-8" || encoding == "UTF-8") {
        options.encoding = TextEncoding::Utf8;
    } else if (encoding == "cp1252" || encoding == "windows-1252") {
        options.encoding = TextEncoding::Windows1252;
    } else if (!encoding.empty()) {
        throw std::runtime_error("--encoding takes utf-8 or cp1252, not " + encoding);
    }
    return options;
}

FirstRow firstRowOf(const ExchangeOptions& o, const QString& path, const CsvReadOptions& options) {
    if (o.firstRow == "names") return FirstRow::Names;
    if (o.firstRow == "data") return FirstRow::Data;
    if (!o.firstRow.empty()) {
        throw std::runtime_error("--first-row takes names or data, not " + o.firstRow);
    }
    // A preset reads headers; otherwise the rows tell.
    if (!o.preset.empty()) return FirstRow::Names;
    return CsvImportSource::sample(path, options).proposedFirstRow;
}

void printIssues(const ImportResult& result, std::ostream& err) {
    for (const QString& note : result.notes) err << note.toStdString() << "\n";
    for (const ImportIssue& issue : result.issues) err << issue.text.toStdString() << "\n";
    if (result.issuesLeftOut > 0) err << "... and " << result.issuesLeftOut << " more\n";
}

// Prints the counts and issues of an import and tells its status.
int reportImport(const ImportResult& result, std::ostream& err) {
    printIssues(result, err);
    err << result.message.toStdString() << "\n";
    if (!result.failureText.isEmpty()) err << result.failureText.toStdString() << "\n";
    const ImportCounts& n = result.counts;
    err << n.rowsRead << " read, " << n.imported << " imported (" << n.cutRows << " with "
        << n.cutValues << " values cut";
    if (n.datesLeftEmpty > 0) err << ", " << n.datesLeftEmpty << " with DATE left empty";
    err << "), " << n.refused << " refused, " << n.skipped << " skipped\n";
    if (result.indexesRebuilt) err << "The index tags were rebuilt.\n";
    return result.failure == ImportResult::Failure::None ? 0 : 1;
}

ImportRun::ProgressFn importProgress(std::ostream& err, int& last) {
    return [&err, &last](const ImportProgress& p) {
        if (p.percent / 10 == last) return;
        last = p.percent / 10;
        err << "Importing: " << p.percent << "%\n";
    };
}

// A file of the program's release 1.x or 2.x, its fields filled by the
// fixed correspondence.
int runOlderImport(const ExchangeOptions& o, std::ostream& err) {
    xbase::Table table = xbase::Table::open(o.table);
    OlderReleaseSource source(o.other, table, o.olderRelease, systemShortDatePattern());
    err << o.other << ": a Velmontra " << releaseName(source.release()).toStdString()
        << (o.olderRelease ? " DBF\n" : " DBF (found by its fields)\n");
    int last = -1;
    const ImportResult result =
        ImportRun(table, source, source.matches(), source.options()).run(importProgress(err, last));
    table.close();
    return reportImport(result, err);
}

int runImport(const ExchangeOptions& o, std::ostream& err) {
    if (o.format == Format::Older) return runOlderImport(o, err);
    xbase::Table table = xbase::Table::open(o.table);
    const std::vector<ImportField> fields = importFields(table);
    const QString path = QString::fromStdString(o.other);
    std::unique_ptr<ImportSource> source;
    MatchList matches;
    if (o.format == Format::Csv) {
        const CsvReadOptions options = csvOptions(o.encoding);
        const FirstRow firstRow = firstRowOf(o, path, options);
        source = std::make_unique<CsvImportSource>(path, firstRow, options);
        const bool propose = !o.preset.empty() || (o.match.empty() && firstRow == FirstRow::Names);
        matches = propose ? proposeCsvMatches(source->columns(), presetOf(o.preset), fields)
                          : MatchList(source->columns());
    } else if (o.format == Format::Dbf) {
        auto dbf = std::make_unique<DbfImportSource>(o.other, table, systemShortDatePattern());
        matches = proposeDbfMatches(dbf->layout(), fields);
        source = std::move(dbf);
    } else {
        source = std::make_unique<VCardImportSource>(path);
        matches = MatchList(source->columns());
        for (int c = 0; c < matches.columnCount(); ++c) {
            if (findImportField(fields, matches.columns()[std::size_t(c)])) {
                matches.assign(c, matches.columns()[std::size_t(c)].toStdString());
            }
        }
    }
    if (!o.match.empty()) applyMatchPairs(matches, QString::fromStdString(o.match), fields);
    for (int c = 0; c < matches.columnCount(); ++c) {
        if (!matches.fieldOf(c).empty()) {
            err << matches.columns()[std::size_t(c)].toStdString() << " -> " << matches.fieldOf(c)
                << "\n";
        }
    }
    ImportOptions options;
    options.shortDatePattern = systemShortDatePattern();
    int last = -1;
    const ImportResult result =
        ImportRun(table, *source, matches, options).run(importProgress(err, last));
    table.close();
    return reportImport(result, err);
}

std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> names;
    for (const QString& name : QString::fromStdString(text).split(u',', Qt::SkipEmptyParts)) {
        names.push_back(name.trimmed().toStdString());
    }
    if (!text.empty() && names.empty()) throw std::runtime_error("--fields names no field");
    return names;
}

int runExport(const ExchangeOptions& o, std::ostream& err) {
    xbase::Table table = openAddressRecords(o.table, o.filter, "");
    // Without a filter, what the main window shows: records not flagged deleted.
    if (o.filter.empty() && address_file::isAddressFile(table)) table.setQuery("!ISDEL");
    if (!o.order.empty() && table.setOrder(o.order) == 0) {
        if (table.indexState() != xbase::IndexState::Open) {
            throw std::runtime_error("the table's index cannot be used: " + table.indexProblem());
        }
        throw std::runtime_error("the table has no index tag " + o.order);
    }
    ExportOptions options;
    options.format = o.format == Format::Csv   ? ExportFormat::Csv
                     : o.format == Format::Dbf ? ExportFormat::Dbf
                                               : ExportFormat::VCard;
    options.fields = splitFields(o.fields);
    ExportRun run(table, o.other, options);
    int last = -1;
    const ExportResult result = run.run([&](int percent, std::uint32_t) {
        if (percent / 10 == last) return;
        last = percent / 10;
        err << "Exporting: " << percent << "%\n";
    });
    err << result.written << " records written to " << o.other << "\n";
    return 0;
}

}  // namespace

const char* const kExchangeUsage =
    "  import FILE.DBF SOURCE (--csv | --dbf | --vcard) [--match \"COL=FIELD,...\"]\n"
    "         [--preset outlook|google] [--encoding utf-8|cp1252] [--first-row names|data]\n"
    "                                appends the rows of SOURCE as records; a header row\n"
    "                                or a DBF's field names are matched to fields by name,\n"
    "                                --match adds or changes matches (COL a header, \"Field N\"\n"
    "                                or N; FIELD a field name or label); values too wide are\n"
    "                                cut, rows with characters the file cannot hold refused\n"
    "  import FILE.DBF SOURCE --older [1|2]\n"
    "                                appends the records of an address file of release 1.x\n"
    "                                or 2.x (found by its fields when no number is given);\n"
    "                                records marked deleted stay behind, a DATE that is no\n"
    "                                date is left empty and counted, 2.x deletion flags kept\n"
    "  export FILE.DBF OUT (--csv | --dbf | --vcard) [--filter F.FLT] [--fields F1,F2,...]\n"
    "         [--order TAG]          the records not flagged deleted (or those of the\n"
    "                                filter file) in record order or in the order of the\n"
    "                                index tag TAG, as CSV with a header row, a new DBF\n"
    "                                with its memo file, or vCards\n";

std::optional<int> runExchangeCommand(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err) {
    if (args.empty() || (args[0] != "import" && args[0] != "export")) return std::nullopt;
    return runReportingErrors(err, [&] {
        const ExchangeOptions o = parse(args);
        const int status = o.command == "import" ? runImport(o, err) : runExport(o, err);
        out.flush();
        return status;
    });
}

}  // namespace vm::cli
