#include "cli/label_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <filesystem>

#include "cli/csv_writer.h"
#include "core/data_root.h"
#include "labels/label_setup_store.h"
#include "xbase/table.h"

namespace vm::cli {
namespace {

struct LabelUsageError {
    std::string message;
};

struct LabelOptions {
    std::string subcommand;
    std::string sysdata;
    std::string maker;
    std::string search;
};

LabelOptions parse(const std::vector<std::string>& args) {
    if (args.size() < 2) throw LabelUsageError{"labels needs list or stocks"};
    LabelOptions o;
    o.subcommand = args[1];
    if (o.subcommand != "list" && o.subcommand != "stocks") {
        throw LabelUsageError{"labels takes list or stocks, not " + o.subcommand};
    }
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw LabelUsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--sysdata") {
            o.sysdata = value();
        } else if (a == "--maker" && o.subcommand == "stocks") {
            o.maker = value();
        } else if (a == "--search" && o.subcommand == "stocks") {
            o.search = value();
        } else {
            throw LabelUsageError{"unknown option " + a + " for labels " + o.subcommand};
        }
    }
    return o;
}

QString sysdataDir(const LabelOptions& o) {
    if (!o.sysdata.empty()) return QString::fromStdString(o.sysdata);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return DataRoot::locate(QString::fromStdString(self.parent_path().string())).sysdataDir();
}

// The table of that name in the folder, in its description order when it
// has the tag.
xbase::Table openTable(const QString& dir, const char* name) {
    const QString path = findIgnoringCase(dir, QLatin1String(name));
    if (!QFileInfo::exists(path)) throw LabelUsageError{"no " + std::string(name) + " in " + dir.toStdString()};
    xbase::Table table = xbase::Table::open(path.toStdString(), xbase::OpenMode::ReadOnly);
    if (table.indexState() == xbase::IndexState::Open) table.setOrder("DESCRIPT");
    return table;
}

std::string inches(double v) {
    return QString::number(v, 'f', 3).toStdString();
}

int listSetups(const LabelOptions& o, std::ostream& out) {
    xbase::Table table = openTable(sysdataDir(o), "LABEL.DBF");
    CsvWriter csv(out);
    csv.writeRow({"Description", "Stock", "Height", "Width", "Across", "Down", "Layout file"});
    for (table.first(); !table.eof(); table.next()) {
        if (table.isDeleted()) continue;
        const LabelSetup s = readLabelSetup(table);
        csv.writeRow({s.description.toStdString(), s.sheetName().toStdString(), inches(s.labelHeight),
                      inches(s.labelWidth), std::to_string(s.across), std::to_string(s.down),
                      s.layoutFile.toStdString()});
    }
    return 0;
}

int listStocks(const LabelOptions& o, std::ostream& out) {
    xbase::Table table = openTable(sysdataDir(o), "LBLTPL.DBF");
    const QString maker = QString::fromStdString(o.maker).trimmed();
    const QString search = QString::fromStdString(o.search);
    CsvWriter csv(out);
    csv.writeRow({"Description", "Maker", "Printer", "Product", "Height", "Width", "Across",
                  "Down", "Paper"});
    for (table.first(); !table.eof(); table.next()) {
        if (table.isDeleted()) continue;
        const LabelSetup s = readLabelStock(table);
        if (!maker.isEmpty() && s.manufacturer.compare(maker, Qt::CaseInsensitive) != 0) continue;
        if (!search.isEmpty() && !s.templateDescription.contains(search, Qt::CaseInsensitive)) continue;
        csv.writeRow({s.templateDescription.toStdString(), s.manufacturer.toStdString(),
                      s.printer.toStdString(), s.productType.toStdString(), inches(s.labelHeight),
                      inches(s.labelWidth), std::to_string(s.across), std::to_string(s.down),
                      s.paperSize.toStdString()});
    }
    return 0;
}

}  // namespace

const char* const kLabelUsage =
    "  labels list [--sysdata DIR]   the label setups as CSV: description, stock, size,\n"
    "                                across, down and layout file\n"
    "  labels stocks [--maker M] [--search TEXT] [--sysdata DIR]\n"
    "                                the label stock templates as CSV, of one maker and\n"
    "                                with TEXT in the description when given\n"
    "                                (DIR: the sysdata folder; default the data root's)\n";

std::optional<int> runLabelCommand(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err) {
    if (args.empty() || args[0] != "labels") return std::nullopt;
    try {
        const LabelOptions o = parse(args);
        const int status = o.subcommand == "list" ? listSetups(o, out) : listStocks(o, out);
        out.flush();
        return status;
    } catch (const LabelUsageError& e) {
        err << "velmontra-cli: " << e.message << "\n";
    } catch (const std::exception& e) {
        err << "velmontra-cli: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace vm::cli
