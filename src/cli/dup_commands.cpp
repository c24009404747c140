#include "cli/dup_commands.h"

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

#include "cli/subcommand_args.h"
#include "exchange/csv_writer.h"
#include "maintenance/duplicates/dup_check.h"
#include "maintenance/duplicates/dup_nicknames.h"
#include "xbase/table.h"

namespace vm::cli {

const char* const kDupUsage =
    "  dupes FILE.DBF [--mode name|initial|street|similar] [--chars N] [--nicknames FILE]\n"
    "      possible duplicates as CSV, a row for each pair with the reason it matched:\n"
    "      name (last + first name, the default), initial (last name + first initial),\n"
    "      street (the first N characters of the street, 1-30, default 30) or similar\n"
    "      (case and punctuation, nicknames, swapped names, typing slips, households;\n"
    "      --nicknames replaces the delivered table of short first names)\n";

namespace {

struct DupCommandOptions {
    std::string file;
    DupOptions check;
    std::string nicknames;
};

DupKind kindNamed(const std::string& name) {
    if (name == "name") return DupKind::Name;
    if (name == "initial") return DupKind::Initial;
    if (name == "street") return DupKind::Street;
    if (name == "similar") return DupKind::Similar;
    throw std::runtime_error("--mode takes name, initial, street or similar, not " + name);
}

int charsFrom(const std::string& text) {
    std::size_t used = 0;
    int chars = 0;
    try {
        chars = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || chars < 1 || chars > 30) {
        throw std::runtime_error("--chars takes a number from 1 to 30, not " + text);
    }
    return chars;
}

DupCommandOptions parse(const std::vector<std::string>& args) {
    DupCommandOptions o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--mode") {
            o.check.kind = kindNamed(value());
        } else if (a == "--chars") {
            o.check.streetChars = charsFrom(value());
        } else if (a == "--nicknames") {
            o.nicknames = value();
        } else if (isPlainArgument(a) && o.file.empty()) {
            o.file = a;
        } else {
            throw std::runtime_error("dupes does not take " + a);
        }
    }
    if (o.file.empty()) throw std::runtime_error("dupes needs FILE.DBF");
    return o;
}

// The delivered table beside the program, or the one named.
std::optional<NicknameTable> nicknames(const std::string& given, std::ostream& err) {
    const QString path = !given.empty() ? QString::fromStdString(given)
                         : QCoreApplication::instance()
                             ? nicknameTablePath(QCoreApplication::applicationDirPath())
                             : QString();
    std::optional<NicknameTable> table = NicknameTable::load(path);
    if (!table && !given.empty()) throw std::runtime_error("cannot read " + given);
    if (!table) err << "velmontra-cli: no table of nicknames found; short names are not matched\n";
    return table;
}

std::vector<std::string> recordColumns(xbase::Table& table, std::uint32_t recNo) {
    table.go(recNo);
    return {std::to_string(recNo), table.getString("LNAME"), table.getString("FNAME"),
            table.getString("STREET"), table.getString("ZIP")};
}

void writePairs(xbase::Table& table, const DupResult& result, std::ostream& out) {
    CsvWriter csv(out);
    csv.writeRow({"Pair", "Reason", "Record 1", "Last Name 1", "First Name 1", "Address 1", "Zip 1",
                  "Record 2", "Last Name 2", "First Name 2", "Address 2", "Zip 2"});
    std::size_t number = 0;
    for (const DupPair& pair : result.pairs) {
        std::vector<std::string> row = {std::to_string(++number), describeReasons(pair.reasons)};
        for (const std::uint32_t recNo : {pair.first, pair.second}) {
            const std::vector<std::string> columns = recordColumns(table, recNo);
            row.insert(row.end(), columns.begin(), columns.end());
        }
        csv.writeRow(row);
    }
}

}  // namespace

std::optional<int> runDupCommand(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err) {
    if (args.empty() || args[0] != "dupes") return std::nullopt;
    return runReportingErrors(err, [&] {
        DupCommandOptions o = parse(args);
        std::optional<NicknameTable> table;
        if (o.check.kind == DupKind::Similar) {
            table = nicknames(o.nicknames, err);
            o.check.nicknames = table ? &*table : nullptr;
        }
        xbase::Table addresses = xbase::Table::open(o.file, xbase::OpenMode::ReadOnly);
        int shown = -1;
        const DupResult result = findDuplicates(addresses, o.check, [&](int percent) {
            if (percent != shown) err << "\rChecking: " << (shown = percent) << "%" << std::flush;
            return true;
        });
        err << "\rChecking: 100%\n";
        writePairs(addresses, result, out);
        out.flush();
        err << "Found " << result.pairs.size() << " possible duplicates\n";
        return 0;
    });
}

}  // namespace vm::cli
