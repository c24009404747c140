/*
 * Parses and runs the reports subcommands. list writes the user's reports stored in the sysdata
 * REPORT.DBF as CSV. print renders either a stored user report or one of four built-in reports of
 * an address file into a PDF. parse gathers the options into ReportOptions and rejects
 * combinations that do not fit the chosen kind of report. listReports and printReport then open
 * their tables through the print_sources helpers, and runReportCommand wraps the whole run so any
 * thrown message becomes one line on standard error and status 1.
 */
#include "cli/report_commands.h"

#include <QGuiApplication>
#include <QString>
#include <stdexcept>

#include "cli/gui_application.h"
#include "cli/print_sources.h"
#include "cli/subcommand_args.h"
#include "exchange/csv_writer.h"
#include "reports/report_run.h"
#include "reports/report_store.h"
#include "xbase/table.h"

namespace vm::cli {
namespace {

// Holds the options of both subcommands; list fills only subcommand and sysdata. A builtIn of 0
// means no built-in report, while 1 to 4 picks one and excludes --report.
struct ReportOptions {
    std::string subcommand;
    std::string sysdata;
    std::string table;
    std::string report;
    int builtIn = 0;
    std::string filter;
    std::string order;
    std::string pdf;
    std::optional<std::string> title;
    bool memo = false;
    bool codes = false;
    bool onePerPage = false;
};

int builtInNumber(const std::string& text) {
    // Only a single digit is accepted: "3" gives 3, while "03", "5" or an empty word throw.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return text[0] - '0';
    throw std::runtime_error("--builtin takes a report number from 1 to 4, not " + text);
}

ReportOptions parse(const std::vector<std::string>& args) {
    ReportOptions o;
    o.subcommand = subcommandOf(args, {"list", "print"});
    const bool printing = o.subcommand == "print";
    // For an unknown word the callback returns false and the walker throws. Under list, every
    // option except --sysdata is refused this way, and so is a bare file name.
    walkOptions(args, [&](const std::string& a, const OptionValue& value) {
        if (a == "--sysdata") {
            o.sysdata = value();
        } else if (printing && a == "--report") {
            o.report = value();
        } else if (printing && a == "--builtin") {
            o.builtIn = builtInNumber(value());
        } else if (printing && a == "--filter") {
            o.filter = value();
        } else if (printing && a == "--order") {
            o.order = value();
        } else if (printing && a == "--pdf") {
            o.pdf = value();
        } else if (printing && a == "--title") {
            o.title = value();
        } else if (printing && a == "--memo") {
            o.memo = true;
        } else if (printing && a == "--codes") {
            o.codes = true;
        } else if (printing && a == "--one-per-page") {
            o.onePerPage = true;
        } else if (printing && o.table.empty() && isPlainArgument(a)) {
            o.table = a;
        } else {
            return false;
        }
        return true;
    });
    if (!printing) return o;
    if (o.table.empty()) throw std::runtime_error("reports print needs an address file");
    // Exactly one of the two must be given: both missing or both present make the two sides equal.
    // For example, --builtin 2 alone gives true == false, so it passes.
    if (o.report.empty() == (o.builtIn == 0)) {
        throw std::runtime_error("reports print needs either --report DESCRIPTION or --builtin N");
    }
    // The built-in report's own index tag is set later in printReport, replacing any order the
    // records would have had.
    if (o.builtIn != 0 && !o.order.empty()) {
        throw std::runtime_error(
            "a built-in report prints in its own order; --order does not apply");
    }
    if (o.builtIn == 0 && (o.title || o.memo || o.codes)) {
        throw std::runtime_error("--title, --memo and --codes are for built-in reports");
    }
    if (o.builtIn != 0 && o.onePerPage) {
        throw std::runtime_error("--one-per-page is for a user's report");
    }
    // This check comes last, so a missing --pdf is reported only after the combination errors
    // above.
    if (o.pdf.empty()) throw std::runtime_error("reports print needs --pdf OUT.pdf");
    return o;
}

// Writes a header row and then one CSV row for each stored report. It returns 0 because every
// failure throws instead.
int listReports(const ReportOptions& o, std::ostream& out) {
    const QString sysdata = sysdataDirOr(o.sysdata);
    xbase::Table table = openLayoutTable(sysdata, "REPORT.DBF");
    const ReportStore store(table, sysdata);
    CsvWriter csv(out);
    csv.writeRow({"Description", "Layout", "Layout file"});
    for (const ReportStore::Entry& entry : store.entries()) {
        csv.writeRow({entry.report.description.toStdString(), entry.report.layoutText.toStdString(),
                      entry.report.layoutFile.toStdString()});
    }
    return 0;
}

int printReport(const ReportOptions& o, std::ostream& err) {
    xbase::Table records = openAddressRecords(o.table, o.filter, o.order);
    // Without a filter every record prints that is not flagged deleted.
    if (o.filter.empty() && records.fieldIndex("ISDEL")) records.setQuery("NOT ISDEL");
    // The result is held until the function returns, across the printing below.
    const auto app = guiApplicationIfNone();
    ReportPdfRequest request;
    LoadedReport loaded;
    if (o.builtIn != 0) {
        BuiltInReportOptions options;
        options.report = o.builtIn;
        // Without --title, the title is "Report N"; for example, --builtin 3 gives "Report 3".
        options.title =
            o.title ? QString::fromStdString(*o.title) : QStringLiteral("Report %1").arg(o.builtIn);
        options.printMemo = o.memo;
        options.printCodes = o.codes;
        // The built-in report's tag replaces the record order, and an address file without that
        // tag is refused.
        if (records.setOrder(builtInReportTag(o.builtIn)) < 1) {
            throw std::runtime_error("the address file has no index tag " +
                                     builtInReportTag(o.builtIn));
        }
        request.report = options;
    } else {
        // Only a user's report needs the sysdata folder; the built-in branch never opens
        // REPORT.DBF.
        const QString sysdata = sysdataDirOr(o.sysdata);
        xbase::Table table = openLayoutTable(sysdata, "REPORT.DBF");
        const ReportStore store(table, sysdata);
        const auto entry = store.find(QString::fromStdString(o.report));
        if (!entry) throw std::runtime_error("no report \"" + o.report + "\"");
        loaded = loadReportForPrinting(store, entry->report);
        // A refused load ends the command with its message. A message without a refusal is printed
        // as a warning, and printing goes on.
        if (loaded.refused) throw std::runtime_error(loaded.message->toStdString());
        if (loaded.message) err << "velmontra-cli: " << loaded.message->toStdString() << "\n";
        // The job points at loaded.layout, which is declared outside the if so that it stays alive
        // until printReportToPdf has run.
        UserReportJob job{&loaded.layout, {}};
        job.options.oneRecordPerPage = o.onePerPage;
        request.report = job;
    }
    request.pdfPath = QString::fromStdString(o.pdf);
    // Adds a progress line on err every 10000 records.
    request.progress = progressLines(err, 10000, "records");
    // Positions the table on the first record of the query and order set above before printing.
    records.first();
    const ReportPdfResult result = printReportToPdf(request, records);
    if (!result.error.isEmpty()) throw std::runtime_error(result.error.toStdString());
    // The summary goes to err; print writes nothing to out.
    err << result.records << " records on " << result.pages << " pages written to " << o.pdf
        << "\n";
    return 0;
}

}  // namespace

const char* const kReportUsage =
    "  reports list [--sysdata DIR]\n"
    "                                the user's reports as CSV: description, layout\n"
    "                                and layout file\n"
    "  reports print FILE.DBF (--report DESCRIPTION | --builtin 1..4) --pdf OUT.pdf\n"
    "                [--filter F.FLT] [--order NAME] [--one-per-page] [--sysdata DIR]\n"
    "                [--title TEXT] [--memo] [--codes]\n"
    "                                a user's report (in the sort order NAME, one\n"
    "                                record a page if asked) or built-in report 1 to 4\n"
    "                                (in its own order, with the title, memos and\n"
    "                                codes asked for) of the records of the filter\n"
    "                                file, or of every record not flagged deleted\n";

std::optional<int> runReportCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    // Any other first word gives nullopt, so the caller can try its other command families.
    if (args.empty() || args[0] != "reports") return std::nullopt;
    return runReportingErrors(err, [&] {
        const ReportOptions o = parse(args);
        // out is flushed before returning so the CSV of list is fully written before the exit
        // status is used.
        const int status = o.subcommand == "list" ? listReports(o, out) : printReport(o, err);
        out.flush();
        return status;
    });
}

}  // namespace vm::cli
