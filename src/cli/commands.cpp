#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "cli/address_commands.h"
#include "cli/bulk_commands.h"
#include "cli/dup_commands.h"
#include "cli/envelope_commands.h"
#include "cli/exchange_commands.h"
#include "cli/label_commands.h"
#include "cli/layout_commands.h"
#include "cli/letter_commands.h"
#include "cli/report_commands.h"
#include "core/address_file.h"
#include "exchange/csv_writer.h"
#include "records/sort_orders.h"
#include "xbase/expression.h"
#include "xbase/field_value.h"
#include "xbase/table.h"

namespace vm::cli {
namespace {

const char* const kUsage =
    "Usage: velmontra-cli COMMAND FILE.DBF [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  info FILE.DBF                 version, code page, record count, fields, memo file\n"
    "  list FILE.DBF [--fields F1,F2] [--query EXPR] [--deleted]\n"
    "                                records as CSV (UTF-8) on standard output\n"
    "  count FILE.DBF --query EXPR   number of records for which EXPR is true\n"
    "  list|count FILE.DBF --filter FILE.FLT\n"
    "                                the records of an address file a filter file selects\n"
    "  index FILE.DBF TAG EXPR       adds the index tag TAG with key EXPR, or replaces it\n"
    "  seek FILE.DBF --order TAG KEY [--exact] [--soft]\n"
    "                                the record number whose key matches KEY, or \"not found\"\n"
    "  reindex FILE.DBF              removes records marked deleted and rebuilds every tag\n"
    "                                (an address file gets exactly its 26 tags)\n"
    "  create FILE.DBF               a new, empty address file with its 26 tags\n"
    "  check FILE.DBF                \"valid\" when the address file has all 26 tags\n"
    "\n"
    "list takes --order TAG to give the records in that tag's order, or --sort NAME\n"
    "for one of the sort orders by name (\"Last Name\", \"Zip\", ...); for an address\n"
    "file --fields may also name Tagged, DisplayDate, FullName, FullNameWithPrefix\n"
    "and CityStateZip.\n"
    "Records marked deleted are left out unless --deleted is given.\n";

// A user error: reported as one line, exit status 1.
struct UsageError {
    std::string message;
};

struct Options {
    std::string command;
    std::string file;
    std::optional<std::string> fields;
    std::optional<std::string> query;
    std::optional<std::string> filter;
    std::optional<std::string> order;
    bool deleted = false;
    bool exact = false;
    bool soft = false;
    std::vector<std::string> arguments;  // after the file
};

// Positional arguments each command takes after the file.
std::size_t argumentCount(const std::string& command) {
    if (command == "index") return 2;
    if (command == "seek") return 1;
    return 0;
}

// The tag of a Sort menu name ("Last Name", "Zip", ...), any letter case.
std::string sortTag(const std::string& name) {
    if (const SortOrder* order = findSortOrder(QString::fromStdString(name))) {
        return order->tag.toStdString();
    }
    std::string names;
    for (const SortOrder& order : sortOrders()) {
        names += (names.empty() ? "" : ", ") + order.name.toStdString();
    }
    throw UsageError{"no sort order " + name + " (the orders are " + names + ")"};
}

Options parse(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) {
            if (i + 1 >= args.size()) throw UsageError{std::string(name) + " needs a value"};
            return args[++i];
        };
        if (a == "--fields") {
            o.fields = value("--fields");
        } else if (a == "--query") {
            o.query = value("--query");
        } else if (a == "--filter") {
            o.filter = value("--filter");
        } else if (a == "--order") {
            o.order = value("--order");
        } else if (a == "--sort") {
            o.order = sortTag(value("--sort"));
        } else if (a == "--deleted") {
            o.deleted = true;
        } else if (a == "--exact") {
            o.exact = true;
        } else if (a == "--soft") {
            o.soft = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty()) throw UsageError{"no command given (try --help)"};
    o.command = positional[0];
    if (positional.size() < 2) throw UsageError{o.command + " needs a table file"};
    o.file = positional[1];
    o.arguments.assign(positional.begin() + 2, positional.end());
    const std::size_t wanted = argumentCount(o.command);
    if (o.arguments.size() > wanted) throw UsageError{"unexpected argument " + o.arguments[wanted]};
    if (o.arguments.size() < wanted) {
        throw UsageError{o.command + (o.command == "index"
                                          ? " needs a tag name and a key expression"
                                          : " needs a key")};
    }
    return o;
}

std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::string fieldText(const xbase::Field& field, const xbase::RecordView& record,
                      const xbase::CodePage& cp) {
    if (field.isMemoLike()) {
        return record.memos ? cp.toUtf8(record.memos->readMemo(field, record.data)) : "";
    }
    return xbase::field_value::text(field, record.data, cp);
}

// The code page as read, and a word when the table names one we do not know.
std::string codePageText(const xbase::Table& table) {
    const std::uint8_t mark = table.languageDriver();
    if (xbase::CodePage::knowsLanguageDriver(mark)) return table.codePage().name();
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", mark);
    return std::string("unknown (byte ") + hex + "), read as Windows-1252";
}

void info(xbase::Table& table, std::ostream& out) {
    out << "File: " << table.path().string() << "\n";
    out << "Version: 0x" << std::hex << int(table.version()) << std::dec << " ("
        << table.versionName() << ")\n";
    out << "Code page: " << codePageText(table) << "\n";
    out << "Records: " << table.recordCount() << "\n";
    out << "Memo file: " << (table.memoPath().empty() ? "none" : table.memoPath().string()) << "\n";
    out << "Fields:\n";
    for (const xbase::Field& f : table.layout().fields()) {
        out << "  " << f.name << " " << static_cast<char>(f.type) << " " << f.width << " "
            << f.decimals << "\n";
    }
    switch (table.indexState()) {
        case xbase::IndexState::None:
            out << "Index: none\n";
            return;
        case xbase::IndexState::Damaged:
            out << "Index: damaged, tags missing (" << table.indexProblem() << ")\n";
            return;
        case xbase::IndexState::Stale:
            out << "Index: out of date, run reindex (" << table.indexProblem() << ")\n";
            return;
        case xbase::IndexState::Open:
            break;
    }
    out << "Tags:\n";
    for (const xbase::TagInfo& tag : table.tags()) {
        out << "  " << tag.name << " " << tag.expression << "\n";
    }
}

// Selects the order --order names; a tag the table lacks is a user error.
void selectOrder(xbase::Table& table, const std::string& tag) {
    if (table.setOrder(tag) == 0) {
        if (table.indexState() != xbase::IndexState::Open) {
            throw UsageError{"the table's index cannot be used: " + table.indexProblem()};
        }
        throw UsageError{"the table has no index tag " + tag};
    }
}

// The --query, compiled and checked: done before anything is written.
std::optional<xbase::Expression> compileQuery(const xbase::Table& table, const Options& o) {
    if (!o.query) return std::nullopt;
    xbase::Expression query =
        xbase::Expression::compile(*o.query, table.layout(), table.codePage());
    if (query.type() != xbase::ValueType::Logical) {
        throw UsageError{"the query is not a logical expression"};
    }
    return query;
}

// Calls fn for each record the options select. With `current`, each record
// is also the table's current one.
void forSelected(xbase::Table& table, const Options& o,
                 const std::optional<xbase::Expression>& query,
                 const std::function<void(const xbase::RecordView&)>& fn, bool current = false) {
    if (o.order || current) {
        if (o.order) selectOrder(table, *o.order);
        table.setShowDeleted(o.deleted);
        if (o.query) table.setQuery(*o.query);
        for (table.first(); !table.eof(); table.next()) fn(table.view());
        return;
    }
    table.scan([&](const xbase::RecordView& record) {
        if (!o.deleted && record.data[0] == '*') return true;
        if (query && !query->evaluateLogical(record)) return true;
        fn(record);
        return true;
    });
}

void seek(xbase::Table& table, const Options& o, std::ostream& out) {
    if (!o.order) throw UsageError{"seek needs --order TAG"};
    selectOrder(table, *o.order);
    table.setShowDeleted(o.deleted);
    table.setExact(o.exact);
    table.setSoftSeek(o.soft);
    if (table.seek(o.arguments[0])) {
        out << table.recNo() << "\n";
    } else if (!table.eof()) {
        out << "not found (next greater key at record " << table.recNo() << ")\n";
    } else {
        out << "not found\n";
    }
}

// Progress on standard error, one line rewritten in place.
xbase::ProgressFn progressTo(std::ostream& err, const std::string& what) {
    return [&err, what, last = -1](int percent) mutable {
        if (percent == last) return;
        last = percent;
        err << "\r" << what << ": " << percent << "%" << (percent >= 100 ? "\n" : "") << std::flush;
    };
}

void reindex(xbase::Table& table, std::ostream& err) {
    if (address_file::isAddressFile(table)) {
        const AddressOutcome done =
            rebuildAddressFile(table, progressTo(err, "Packing"), progressTo(err, "Reindexing"));
        if (!done.ok) throw UsageError{done.message};
        return;
    }
    if (table.indexState() == xbase::IndexState::Damaged) {
        throw UsageError{"the index cannot be read, so its tags are unknown: " +
                         table.indexProblem()};
    }
    table.pack(progressTo(err, "Reindexing"));
}

void list(xbase::Table& table, const Options& o, std::ostream& out) {
    // A column is a stored field (its index) or a calculated one (its name).
    struct Column {
        std::optional<std::size_t> field;
        std::string name;
    };
    std::vector<Column> columns;
    std::optional<CalculatedColumns> calculated;
    if (o.fields) {
        for (const std::string& name : splitNames(*o.fields)) {
            if (auto i = table.fieldIndex(name)) {
                columns.push_back({i, table.layout()[*i].name});
            } else if (CalculatedColumns::isCalculated(name) &&
                       address_file::isAddressFile(table)) {
                if (!calculated) calculated.emplace();
                columns.push_back({std::nullopt, name});
            } else {
                throw UsageError{"the table has no field " + name};
            }
        }
        if (columns.empty()) throw UsageError{"--fields names no field"};
    } else {
        for (std::size_t i = 0; i < table.layout().size(); ++i) {
            if (!table.layout()[i].isMemoLike()) columns.push_back({i, table.layout()[i].name});
        }
    }
    if (o.order) selectOrder(table, *o.order);  // before any output
    const std::optional<xbase::Expression> query = compileQuery(table, o);
    CsvWriter csv(out);
    std::vector<std::string> header;
    for (const Column& c : columns) header.push_back(c.name);
    // The header goes out with the first record, or alone at the end: a
    // failure on the first record read (a query dividing by zero, a damaged
    // memo) leaves no output.
    bool headerWritten = false;
    auto writeHeader = [&] {
        if (!headerWritten) csv.writeRow(header);
        headerWritten = true;
    };
    std::vector<std::string> row;
    forSelected(
        table, o, query,
        [&](const xbase::RecordView& record) {
            row.clear();
            for (const Column& c : columns) {
                row.push_back(c.field
                                  ? fieldText(table.layout()[*c.field], record, table.codePage())
                                  : calculated->value(table, c.name).value_or(""));
            }
            writeHeader();
            csv.writeRow(row);
        },
        calculated.has_value());
    writeHeader();
}

std::uint64_t count(xbase::Table& table, const Options& o) {
    std::uint64_t n = 0;
    forSelected(table, o, compileQuery(table, o), [&](const xbase::RecordView&) { ++n; });
    return n;
}

// --filter: the filter file's engine query takes the place of --query.
void useFilterFile(Options& o) {
    if (o.command != "list" && o.command != "count") {
        throw UsageError{"--filter applies to list and count only"};
    }
    if (o.query) throw UsageError{"--filter and --query cannot be given together"};
    std::string query;
    const AddressOutcome built = filterFileQuery(*o.filter, query);
    if (!built.ok) throw UsageError{built.message};
    o.query = query;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage << "\nLayouts and barcodes:\n"
            << kLayoutUsage << "\nLabels:\n"
            << kLabelUsage << "\nEnvelopes:\n"
            << kEnvelopeUsage << "\nReports:\n"
            << kReportUsage << "\nLetters:\n"
            << kLetterUsage << "\nImport and export:\n"
            << kExchangeUsage << "\nList maintenance:\n"
            << kBulkUsage << kDupUsage;
        return args.empty() ? 1 : 0;
    }
    if (auto status = runLayoutCommand(args, out, err)) return *status;
    if (auto status = runLabelCommand(args, out, err)) return *status;
    if (auto status = runEnvelopeCommand(args, out, err)) return *status;
    if (auto status = runReportCommand(args, out, err)) return *status;
    if (auto status = runLetterCommand(args, out, err)) return *status;
    if (auto status = runExchangeCommand(args, out, err)) return *status;
    if (auto status = runBulkCommand(args, out, err)) return *status;
    if (auto status = runDupCommand(args, out, err)) return *status;
    try {
        Options o = parse(args);
        static const std::vector<std::string> commands = {"info", "list",    "count",  "index",
                                                          "seek", "reindex", "create", "check"};
        if (std::find(commands.begin(), commands.end(), o.command) == commands.end()) {
            throw UsageError{"unknown command " + o.command + " (try --help)"};
        }
        if (o.filter) useFilterFile(o);
        if (o.command == "count" && !o.query) {
            throw UsageError{"count needs --query EXPR or --filter FILE.FLT"};
        }
        if (o.command == "create" || o.command == "check") {
            const AddressOutcome done =
                o.command == "create" ? createAddressFile(o.file) : checkAddressFile(o.file, out);
            if (!done.ok) throw UsageError{done.message};
            out.flush();
            return 0;
        }
        const bool writes = o.command == "index" || o.command == "reindex";
        xbase::Table table = xbase::Table::open(
            o.file, writes ? xbase::OpenMode::ReadWrite : xbase::OpenMode::ReadOnly);
        if (o.command == "info") {
            info(table, out);
        } else if (o.command == "list") {
            list(table, o, out);
        } else if (o.command == "count") {
            out << count(table, o) << "\n";
        } else if (o.command == "seek") {
            seek(table, o, out);
        } else if (o.command == "index") {
            table.createTag(o.arguments[0], o.arguments[1], progressTo(err, "Indexing"));
        } else {
            reindex(table, err);
        }
        table.close();
        out.flush();
        return 0;
    } catch (const UsageError& e) {
        err << "velmontra-cli: " << e.message << "\n";
    } catch (const xbase::Error& e) {
        err << "velmontra-cli: " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "velmontra-cli: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace vm::cli
