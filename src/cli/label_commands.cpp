/*
 * Runs the labels command: parse turns the arguments into LabelOptions, and runLabelCommand passes
 * them to one of three handlers under runReportingErrors. listSetups and listStocks read LABEL.DBF
 * or LBLTPL.DBF from the sysdata folder and write one CSV row per record that is not deleted.
 * printLabels checks its inputs before it opens the address records. It then makes an application
 * object, loads the layout objects and feeds the records, in table or presort order, into a PDF.
 * Failures are thrown as std::runtime_error, and the summary goes to err.
 */
#include "cli/label_commands.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <stdexcept>

#include "cli/address_commands.h"
#include "cli/gui_application.h"
#include "cli/print_sources.h"
#include "cli/subcommand_args.h"
#include "core/data_root.h"
#include "exchange/csv_writer.h"
#include "labels/label_output.h"
#include "labels/label_printing.h"
#include "labels/label_setup_store.h"
#include "labels/presort_feed.h"
#include "layout/bin_names.h"
#include "layout/graphic_control.h"
#include "layout/object_filer.h"
#include "layout/record_source.h"
#include "xbase/table.h"

namespace vm::cli {
namespace {

// Options as given on the command line; copies stays text until copiesOf checks it. maker and
// search are filled only for stocks, and table through presort only for print.
struct LabelOptions {
    std::string subcommand;
    std::string sysdata;
    std::string maker;
    std::string search;
    // labels print
    std::string table;
    std::string setup;
    std::string filter;
    std::string order;
    std::string skip;
    std::string copies = "1";
    std::string pdf;
    bool presort = false;
};

// The subcommand decides which options are taken. The callback returns false for any argument it
// does not take, leaving it to walkOptions. The first plain argument becomes the table and a
// second one falls through, so in labels print a.dbf b.dbf only a.dbf is kept.
LabelOptions parse(const std::vector<std::string>& args) {
    LabelOptions o;
    o.subcommand = subcommandOf(args, {"list", "stocks", "print"});
    const bool printing = o.subcommand == "print";
    walkOptions(args, [&](const std::string& a, const OptionValue& value) {
        if (a == "--sysdata") {
            o.sysdata = value();
        } else if (a == "--maker" && o.subcommand == "stocks") {
            o.maker = value();
        } else if (a == "--search" && o.subcommand == "stocks") {
            o.search = value();
        } else if (printing && a == "--setup") {
            o.setup = value();
        } else if (printing && a == "--filter") {
            o.filter = value();
        } else if (printing && a == "--order") {
            o.order = value();
        } else if (printing && a == "--skip") {
            o.skip = value();
        } else if (printing && a == "--copies") {
            o.copies = value();
        } else if (printing && a == "--pdf") {
            o.pdf = value();
        } else if (printing && a == "--presort") {
            o.presort = true;
        } else if (printing && o.table.empty() && isPlainArgument(a)) {
            o.table = a;
        } else {
            return false;
        }
        return true;
    });
    if (printing) {
        if (o.table.empty()) throw std::runtime_error("labels print needs an address file");
        if (o.setup.empty()) throw std::runtime_error("labels print needs --setup DESCRIPTION");
        if (o.pdf.empty()) throw std::runtime_error("labels print needs --pdf OUT.pdf");
    }
    return o;
}

QString sysdataDir(const LabelOptions& o) {
    return sysdataDirOr(o.sysdata);
}

// Fixed three decimals, so 2.625 gives "2.625" and 1 gives "1.000".
std::string inches(double v) {
    return QString::number(v, 'f', 3).toStdString();
}

int listSetups(const LabelOptions& o, std::ostream& out) {
    xbase::Table table = openLayoutTable(sysdataDir(o), "LABEL.DBF");
    CsvWriter csv(out);
    csv.writeRow({"Description", "Stock", "Height", "Width", "Across", "Down", "Layout file"});
    for (table.first(); !table.eof(); table.next()) {
        if (table.isDeleted()) continue;
        const LabelSetup s = readLabelSetup(table);
        csv.writeRow({s.description.toStdString(), s.sheetName().toStdString(),
                      inches(s.labelHeight), inches(s.labelWidth), std::to_string(s.across),
                      std::to_string(s.down), s.layoutFile.toStdString()});
    }
    return 0;
}

int listStocks(const LabelOptions& o, std::ostream& out) {
    xbase::Table table = openLayoutTable(sysdataDir(o), "LBLTPL.DBF");
    // The maker is trimmed and must match the whole manufacturer name, ignoring case. The search
    // text is not trimmed and only has to occur inside the template description. An empty value
    // turns its test off.
    const QString maker = QString::fromStdString(o.maker).trimmed();
    const QString search = QString::fromStdString(o.search);
    CsvWriter csv(out);
    csv.writeRow({"Description", "Maker", "Printer", "Product", "Height", "Width", "Across", "Down",
                  "Paper"});
    for (table.first(); !table.eof(); table.next()) {
        if (table.isDeleted()) continue;
        const LabelSetup s = readLabelStock(table);
        if (!maker.isEmpty() && s.manufacturer.compare(maker, Qt::CaseInsensitive) != 0) continue;
        if (!search.isEmpty() && !s.templateDescription.contains(search, Qt::CaseInsensitive))
            continue;
        csv.writeRow({s.templateDescription.toStdString(), s.manufacturer.toStdString(),
                      s.printer.toStdString(), s.productType.toStdString(), inches(s.labelHeight),
                      inches(s.labelWidth), std::to_string(s.across), std::to_string(s.down),
                      s.paperSize.toStdString()});
    }
    return 0;
}

// "0,1,2": the positions left out of every sheet.
std::vector<int> skippedPositions(const std::string& text, int positions) {
    // No text means nothing is skipped. Each comma-separated part is trimmed and must be a whole
    // number from 0 to positions - 1, and duplicates are kept. With 30 positions, "0, 5" gives {0,
    // 5}, while "30" or "a" throws a message naming the range 0 to 29.
    std::vector<int> skipped;
    if (text.empty()) return skipped;
    for (const QString& part : QString::fromStdString(text).split(QLatin1Char(','))) {
        bool ok = false;
        const int p = part.trimmed().toInt(&ok);
        if (!ok || p < 0 || p >= positions) {
            throw std::runtime_error("--skip takes positions 0 to " +
                                     std::to_string(positions - 1) + ", not \"" +
                                     part.toStdString() + "\"");
        }
        skipped.push_back(p);
    }
    return skipped;
}

// Whole number from 1 to 99; "0", "100" or "two" throw.
int copiesOf(const std::string& text) {
    bool ok = false;
    const int copies = QString::fromStdString(text).toInt(&ok);
    if (!ok || copies < 1 || copies > 99) throw std::runtime_error("--copies takes 1 to 99");
    return copies;
}

// The setup, layout file, skipped positions, copies and order options are all checked first. Only
// then are the address records opened and the application object made.
int printLabels(const LabelOptions& o, std::ostream& err) {
    const QString sysdata = sysdataDir(o);
    xbase::Table setups = openLayoutTable(sysdata, "LABEL.DBF");
    std::optional<LabelSetup> setup;
    // The loop does not stop at a match, so when several undeleted setups share the description
    // (ignoring case), the last one in the table is used.
    for (setups.first(); !setups.eof(); setups.next()) {
        if (setups.isDeleted()) continue;
        const LabelSetup s = readLabelSetup(setups);
        if (s.description.compare(QString::fromStdString(o.setup), Qt::CaseInsensitive) == 0)
            setup = s;
    }
    if (!setup) throw std::runtime_error("no label setup \"" + o.setup + "\"");
    // The setup's layout file name is looked up in the sysdata folder, ignoring case. No name, no
    // match, or a path that is not a regular file all give the same error.
    const auto layoutName = layoutFileNameFromTable(setup->layoutFile, LayoutFileKind::Label);
    const QString layoutPath = layoutName ? findIgnoringCase(sysdata, *layoutName) : QString();
    if (layoutPath.isEmpty() || !QFileInfo(layoutPath).isFile()) {
        throw std::runtime_error(
            "Label definition file has been removed from the sysdata directory");
    }
    const LabelSheet sheet(*setup);
    // Skipping every position of the sheet leaves an empty mask, which is refused with the print
    // run's own message.
    const PositionMask mask =
        PositionMask::skipping(sheet.positions(), skippedPositions(o.skip, sheet.positions()));
    if (!mask.any()) throw std::runtime_error(LabelPrintRun::noPositionMessage().toStdString());
    const int copies = copiesOf(o.copies);

    // --presort orders the records itself, so it cannot be combined with --order; this is checked
    // before the records are opened.
    if (!o.order.empty() && o.presort) throw std::runtime_error("--presort sets the order itself");
    xbase::Table table = openAddressRecords(o.table, o.filter, o.order);

    // Held until return, through loading the layout objects and the PDF run.
    const auto app = guiApplicationIfNone();
    TGLabelObjectFiler::Objects objects;
    if (const auto problem = loadLabelLayout(layoutPath, objects)) {
        throw std::runtime_error(problem->toStdString());
    }
    LabelPdfRequest request;
    // The request holds raw pointers. The objects stay owned by objects, which lives until this
    // function returns and so outlasts printLabelsToPdf.
    for (const auto& object : objects) request.objects.push_back(object.get());
    request.setup = *setup;
    request.mask = mask;
    request.copies = copies;
    request.pdfPath = QString::fromStdString(o.pdf);
    request.progress = progressLines(err, 1000, "labels");
    std::optional<PresortPlan> plan;
    if (o.presort) {
        // Presort first reads the ZIP codes from the table and plans the groups from them; the
        // presort feed then takes the table with that plan.
        const auto zips = readPresortZips(table);
        plan = planPresort(*zips);
    }
    std::unique_ptr<LabelRecordFeed> feed;
    if (plan) {
        feed = std::make_unique<PresortFeed>(table, *plan);
    } else {
        // The table is rewound before the plain feed takes it; the presort branch does not rewind
        // it here.
        table.first();
        feed = std::make_unique<TableLabelFeed>(table);
    }
    const LabelRunResult result = printLabelsToPdf(request, *feed);
    // An error from the run is thrown, so the summary below is written only after a successful
    // run.
    if (!result.error.isEmpty()) throw std::runtime_error(result.error.toStdString());
    err << result.labels << " labels of " << result.records << " records written to " << o.pdf;
    // With presort, the summary also counts the heading labels and the records put under "**
    // Unknown".
    if (plan) {
        err << " in presort order, " << result.headings << " group headings, "
            << plan->unknownRecords << " records under \"** Unknown\"";
    }
    err << "\n";
    return 0;
}

}  // namespace

const char* const kLabelUsage =
    "  labels list [--sysdata DIR]   the label setups as CSV: description, stock, size,\n"
    "                                across, down and layout file\n"
    "  labels stocks [--maker M] [--search TEXT] [--sysdata DIR]\n"
    "                                the label stock templates as CSV, of one maker and\n"
    "                                with TEXT in the description when given\n"
    "  labels print FILE.DBF --setup DESCRIPTION --pdf OUT.pdf [--filter F.FLT]\n"
    "               [--order NAME | --presort] [--skip 0,1,2] [--copies N] [--sysdata DIR]\n"
    "                                labels for the records (those of the filter file,\n"
    "                                in the sort order NAME or in bulk-mail presort\n"
    "                                order with a heading label per group) on the\n"
    "                                setup's sheets, leaving out the positions given\n"
    "                                on every sheet\n"
    "                                (DIR: the sysdata folder; default the data root's)\n";

std::optional<int> runLabelCommand(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err) {
    // Returns nullopt unless the first argument is labels. Exceptions from the handlers go through
    // runReportingErrors, and out is flushed before the status is returned.
    if (args.empty() || args[0] != "labels") return std::nullopt;
    return runReportingErrors(err, [&] {
        const LabelOptions o = parse(args);
        const int status = o.subcommand == "list"     ? listSetups(o, out)
                           : o.subcommand == "stocks" ? listStocks(o, out)
                                                      : printLabels(o, err);
        out.flush();
        return status;
    });
}

}  // namespace vm::cli
