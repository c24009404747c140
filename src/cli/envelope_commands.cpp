#include "cli/envelope_commands.h"

#include <QGuiApplication>
#include <QString>
#include <stdexcept>

#include "cli/gui_application.h"
#include "cli/print_sources.h"
#include "cli/subcommand_args.h"
#include "envelopes/envelope_output.h"
#include "envelopes/envelope_sizes.h"
#include "envelopes/envelope_store.h"
#include "exchange/csv_writer.h"
#include "layout/graphic_control.h"

namespace vm::cli {
namespace {

struct EnvelopeOptions {
    std::string subcommand;
    std::string sysdata;
    std::string table;
    std::string layout;
    std::string filter;
    std::string order;
    std::string pdf;
};

EnvelopeOptions parse(const std::vector<std::string>& args) {
    EnvelopeOptions o;
    o.subcommand = subcommandOf(args, {"list", "print"});
    const bool printing = o.subcommand == "print";
    walkOptions(args, [&](const std::string& a, const OptionValue& value) {
        if (a == "--sysdata") {
            o.sysdata = value();
        } else if (printing && a == "--layout") {
            o.layout = value();
        } else if (printing && a == "--filter") {
            o.filter = value();
        } else if (printing && a == "--order") {
            o.order = value();
        } else if (printing && a == "--pdf") {
            o.pdf = value();
        } else if (printing && o.table.empty() && isPlainArgument(a)) {
            o.table = a;
        } else {
            return false;
        }
        return true;
    });
    if (printing) {
        if (o.table.empty()) throw std::runtime_error("envelopes print needs an address file");
        if (o.layout.empty())
            throw std::runtime_error("envelopes print needs --layout DESCRIPTION");
        if (o.pdf.empty()) throw std::runtime_error("envelopes print needs --pdf OUT.pdf");
    }
    return o;
}

std::vector<EnvelopeLayout> layouts(xbase::Table& table) {
    std::vector<EnvelopeLayout> all;
    for (table.first(); !table.eof(); table.next()) {
        if (!table.isDeleted()) all.push_back(readEnvelopeLayout(table));
    }
    return all;
}

int listLayouts(const EnvelopeOptions& o, std::ostream& out) {
    xbase::Table table = openLayoutTable(sysdataDirOr(o.sysdata), "ENVELOPE.DBF");
    CsvWriter csv(out);
    csv.writeRow({"Description", "Size", "Width", "Height", "Layout file"});
    const auto inches = [](double v) { return QString::number(v, 'f', 3).toStdString(); };
    for (const EnvelopeLayout& layout : layouts(table)) {
        const auto row = envelopeSizeRow(layout.paperNumber);
        const QString size = row ? envelopeSizes()[std::size_t(*row)].listText.trimmed()
                                 : QStringLiteral("unknown size %1").arg(layout.paperNumber);
        csv.writeRow({layout.description.toStdString(), size.toStdString(),
                      inches(layout.inches().width()), inches(layout.inches().height()),
                      layout.layoutFile.toStdString()});
    }
    return 0;
}

int printEnvelopes(const EnvelopeOptions& o, std::ostream& err) {
    const QString sysdata = sysdataDirOr(o.sysdata);
    xbase::Table table = openLayoutTable(sysdata, "ENVELOPE.DBF");
    std::optional<EnvelopeLayout> chosen;
    for (const EnvelopeLayout& layout : layouts(table)) {
        if (layout.description.compare(QString::fromStdString(o.layout), Qt::CaseInsensitive) ==
            0) {
            chosen = layout;
        }
    }
    if (!chosen) throw std::runtime_error("no envelope layout \"" + o.layout + "\"");
    if (envelopeWidth(chosen->paperNumber) < 0) {
        throw std::runtime_error("the layout has an unknown envelope size " +
                                 std::to_string(chosen->paperNumber));
    }
    xbase::Table records = openAddressRecords(o.table, o.filter, o.order);
    const auto app = guiApplicationIfNone();
    TGLabelObjectFiler::Objects objects;
    const EnvelopeStore store(table, sysdata);
    if (const auto problem = loadEnvelopeLayout(store.layoutPath(*chosen), objects)) {
        throw std::runtime_error(problem->toStdString());
    }
    EnvelopePdfRequest request;
    for (const auto& object : objects) request.objects.push_back(object.get());
    request.paperNumber = chosen->paperNumber;
    request.pdfPath = QString::fromStdString(o.pdf);
    request.progress = progressLines(err, 1000, "envelopes");
    records.first();
    const EnvelopePdfResult result = printEnvelopesToPdf(request, records);
    if (!result.error.isEmpty()) throw std::runtime_error(result.error.toStdString());
    err << result.envelopes << " envelopes written to " << o.pdf << "\n";
    return 0;
}

}  // namespace

const char* const kEnvelopeUsage =
    "  envelopes list [--sysdata DIR]\n"
    "                                the envelope layouts as CSV: description, size,\n"
    "                                width, height and layout file\n"
    "  envelopes print FILE.DBF --layout DESCRIPTION --pdf OUT.pdf [--filter F.FLT]\n"
    "                  [--order NAME] [--sysdata DIR]\n"
    "                                an envelope-sized page for each record (those of\n"
    "                                the filter file, in the sort order NAME)\n";

std::optional<int> runEnvelopeCommand(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err) {
    if (args.empty() || args[0] != "envelopes") return std::nullopt;
    return runReportingErrors(err, [&] {
        const EnvelopeOptions o = parse(args);
        const int status = o.subcommand == "list" ? listLayouts(o, out) : printEnvelopes(o, err);
        out.flush();
        return status;
    });
}

}  // namespace vm::cli
