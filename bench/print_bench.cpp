// Printing benchmark: COUNT generated addresses printed straight to a PDF
// file, as labels of the default 3 x 10 setup (a four-line address block
// and a POSTNET code on each) or as #10 envelopes (the address block, its
// POSTNET and a FIM, a page each). Prints pieces a second and the peak
// memory of the whole process; run it once per count to compare memory.
// With --csv FILE the same addresses are written as CSV too (for a peer
// program to print the same pieces).
//
//   print_bench labels|envelopes COUNT [--dir DIR] [--csv FILE]
#include <sys/resource.h>

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "address_table.h"
#include "bench_clock.h"
#include "core/process_memory.h"
#include "design/label_panel.h"
#include "envelopes/envelope_output.h"
#include "envelopes/envelope_panel.h"
#include "labels/label_output.h"
#include "labels/label_printing.h"
#include "layout/graphic_control.h"
#include "layout/layout_text.h"
#include "layout/record_source.h"
#include "xbase/table.h"

using vm::bench::Clock;
using vm::bench::secondsSince;

namespace {

// The layout of the benchmark's label: name, company, street, city line;
// and the POSTNET code below.
const char* const kLabelLayout =
    "TGDMultiLineAddressLabel 8 2 236 78 Font.Name=\"Arial\" Font.Height=-11 UseTitle=False "
    "UseStreet2=False UsePhone=False UseCountry=False\n"
    "TGPostNetBarCode 8 82 228 12 ZipCodeField=\"ZIP\" AddressField=\"STREET\" "
    "BarCodeType=pnbc9Digit\n";

// The envelope: the same block where the postal template wants it, its
// POSTNET below, and a FIM at the top edge.
const char* const kEnvelopeLayout =
    "TGDMultiLineAddressLabel 384 168 300 80 Font.Name=\"Arial\" Font.Height=-13 UseTitle=False "
    "UseStreet2=False UsePhone=False UseCountry=False\n"
    "TGPostNetBarCode 384 264 228 12 ZipCodeField=\"ZIP\" AddressField=\"STREET\" "
    "BarCodeType=pnbc9Digit\n"
    "TGFIMBarCode 624 0 60 60\n";

std::string csvField(const std::string& value) {
    std::string q = "\"";
    for (char c : value) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    vm::keepFreedMemoryForReuse();
    const std::string kind = argc > 1 ? argv[1] : "";
    if (argc < 3 || (kind != "labels" && kind != "envelopes")) {
        std::fprintf(stderr,
                     "usage: print_bench labels|envelopes COUNT [--dir DIR] [--csv FILE]\n");
        return 2;
    }
    const bool envelopes = kind == "envelopes";
    const std::uint32_t count = std::uint32_t(std::stoul(argv[2]));
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmontra-" + kind + "-bench");
    std::string csvPath;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--dir") dir = argv[i + 1];
        if (std::string(argv[i]) == "--csv") csvPath = argv[i + 1];
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::filesystem::create_directories(dir);
    const std::filesystem::path tablePath = dir / "ADDRESSES.DBF";
    // The table is made in a child process, so the peak memory reported is
    // the printing's alone.
    std::ofstream csv;
    if (!csvPath.empty()) {
        csv.open(csvPath);
        csv << "name,company,street,city,state,zip\n";
        csv.flush();  // before the child takes a copy of what is buffered
    }
    const bool made = vm::bench::makeAddressTableApart(
        tablePath, count,
        [&](const vm::bench::AddressRecord& r) {
            if (!csv.is_open()) return;
            csv << csvField(r.fname + " " + r.lname) << "," << csvField(r.org) << ","
                << csvField(r.street) << "," << csvField(r.city) << "," << csvField(r.state) << ","
                << csvField(r.zip) << "\n";
        },
        // The child writes the file: it ends without flushing anything.
        [&](const std::filesystem::path&) { csv.close(); });
    csv.close();
    if (!made) {
        std::fprintf(stderr, "print_bench: the address table could not be made\n");
        return 1;
    }
    const long beforeRun = peakMegabytes();

    xbase::Table table = xbase::Table::open(tablePath, xbase::OpenMode::ReadOnly);
    table.first();
    const QString pdf = QString::fromStdString((dir / (kind + ".pdf")).string());
    vm::LayoutTextResult layout =
        vm::objectsFromText(QString::fromLatin1(envelopes ? kEnvelopeLayout : kLabelLayout),
                            envelopes ? vm::envelopeObjectRegistry() : vm::labelObjectRegistry());
    if (!layout.ok()) {
        std::fprintf(stderr, "print_bench: %s\n", qPrintable(layout.error));
        return 1;
    }
    std::vector<vm::TGGraphicControl*> objects;
    for (const auto& object : layout.objects) objects.push_back(object.get());

    const auto start = Clock::now();
    int pieces = 0;
    QString error;
    if (envelopes) {
        vm::EnvelopePdfRequest request;
        request.objects = objects;
        request.paperNumber = 20;
        request.pdfPath = pdf;
        const vm::EnvelopePdfResult result = vm::printEnvelopesToPdf(request, table);
        pieces = result.envelopes;
        error = result.error;
    } else {
        vm::LabelPdfRequest request;
        request.objects = objects;
        request.setup = vm::LabelSetup::defaults();
        request.mask = vm::PositionMask(30);
        request.pdfPath = pdf;
        vm::TableLabelFeed feed(table);
        const vm::LabelRunResult result = vm::printLabelsToPdf(request, feed);
        pieces = result.labels;
        error = result.error;
    }
    const double seconds = secondsSince(start);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "print_bench: %s\n", qPrintable(error));
        return 1;
    }
    std::printf(
        "%d %s to PDF in %.3f s: %.0f a second, %.1f MB written, "
        "peak memory %ld MiB (%ld MiB before printing)\n",
        pieces, kind.c_str(), seconds, pieces / seconds,
        std::filesystem::file_size(pdf.toStdString()) / 1e6, peakMegabytes(), beforeRun);
    return 0;
}
