// Report benchmark: COUNT generated addresses printed straight to a PDF
// file, as built-in report 1 (a line a record under the page header, in
// last-name order) or as a user's report of four fields a line (a header
// band, a quarter-inch detail band, a footer with the page number). Prints
// pages and records a second and the peak memory of the process, its own
// and with the pages of the table it maps; run it once per count to see
// that its own memory stays flat. With --text FILE the lines of built-in
// report 1 are written as plain text too, in the same order (for a peer
// program to set the same listing in pages).
//
//   report_bench builtin|user COUNT [--dir DIR] [--text FILE]
#include <sys/resource.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "address_table.h"
#include "bench_clock.h"
#include "core/address_schema.h"
#include "core/process_memory.h"
#include "layout/graphic_control.h"
#include "layout/layout_text.h"
#include "reports/report_run.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using vm::bench::Clock;
using vm::bench::secondsSince;

namespace {

// Bands of the user's report, one text a line: header, detail, footer.
const char* const kHeaderBand =
    "TGPLabel 0 8 300 24 Caption=\"Members\" Font.Name=\"Arial\" Font.Height=-19\n";
const char* const kDetailBand =
    "TGPDLabel 0 2 150 18 DataFieldName=\"LNAME\" DataFieldDescript=\"Last Name\" "
    "Font.Name=\"Arial\" Font.Height=-12\n"
    "TGPDLabel 160 2 150 18 DataFieldName=\"FNAME\" DataFieldDescript=\"First Name\" "
    "Font.Name=\"Arial\" Font.Height=-12\n"
    "TGPDLabel 320 2 220 18 DataFieldName=\"STREET\" DataFieldDescript=\"Address 1\" "
    "Font.Name=\"Arial\" Font.Height=-12\n"
    "TGPDLabel 550 2 150 18 DataFieldName=\"PHONE\" DataFieldDescript=\"Phone 1\" "
    "Font.Name=\"Arial\" Font.Height=-12\n";
const char* const kFooterBand = "TGPageNumberLabel 600 8 80 20 Font.Name=\"Arial\"\n";

// Report 1's columns as fixed-width text, in last-name order.
void writeListing(xbase::Table& table, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    table.setOrder("LNAME");
    const auto field = [&table](const char* name) {
        std::string value = table.getString(name);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        return value;
    };
    for (table.first(); !table.eof(); table.next()) {
        const std::string name = field("LNAME") + ", " + field("FNAME");
        const std::string city = field("CITY") + ", " + field("STATE") + "  " + field("ZIP");
        std::fprintf(out, "%-24.24s %-28.28s %-26.26s %s\n", name.c_str(), field("STREET").c_str(),
                     city.c_str(), field("PHONE").c_str());
    }
    std::fclose(out);
}

bool readBand(const char* text, vm::TGLabelObjectFiler::Objects& band) {
    vm::LayoutTextResult read =
        vm::objectsFromText(QString::fromLatin1(text), vm::reportObjectRegistry());
    if (!read.ok()) {
        std::fprintf(stderr, "report_bench: %s\n", qPrintable(read.error));
        return false;
    }
    band = std::move(read.objects);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    vm::keepFreedMemoryForReuse();
    const std::string kind = argc > 1 ? argv[1] : "";
    if (argc < 3 || (kind != "builtin" && kind != "user")) {
        std::fprintf(stderr, "usage: report_bench builtin|user COUNT [--dir DIR] [--text FILE]\n");
        return 2;
    }
    const std::uint32_t count = std::uint32_t(std::stoul(argv[2]));
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmontra-report-" + kind + "-bench");
    std::string textPath;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--dir") dir = argv[i + 1];
        if (std::string(argv[i]) == "--text") textPath = argv[i + 1];
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::filesystem::create_directories(dir);
    const std::filesystem::path tablePath = dir / "ADDRESSES.DBF";
    // The table and its last-name tag are made in a child process, so the
    // peak memory reported is the printing's alone.
    const bool made = vm::bench::makeAddressTableApart(tablePath, count, {}, [&](const auto& path) {
        xbase::Table table = xbase::Table::open(path);
        for (const xbase::TagDefinition& tag : vm::addressTags()) {
            if (tag.name == "LNAME") table.createIndex({tag});
        }
        if (!textPath.empty()) writeListing(table, textPath);
    });
    if (!made) {
        std::fprintf(stderr, "report_bench: the address table could not be made\n");
        return 1;
    }
    const long beforeRun = vm::bench::peakMemoryMiB();

    xbase::Table table = xbase::Table::open(tablePath, xbase::OpenMode::ReadOnly);
    table.setOrder("LNAME");
    table.first();
    vm::ReportPdfRequest request;
    request.pdfPath = QString::fromStdString((dir / (kind + ".pdf")).string());
    vm::ReportLayout layout;
    if (kind == "builtin") {
        request.report = vm::BuiltInReportOptions{};
    } else {
        if (!readBand(kHeaderBand, layout.bands[0]) || !readBand(kDetailBand, layout.bands[1]) ||
            !readBand(kFooterBand, layout.bands[2])) {
            return 1;
        }
        layout.settings.headerHeight = 48;
        layout.settings.detailHeight = 24;
        layout.settings.footerHeight = 48;
        layout.settings.useFooter = true;
        request.report = vm::UserReportJob{&layout, {}};
    }

    // Own memory at each tenth of the run: it rises while the index's page
    // cache fills and then stays level, whatever the count.
    long peakAnonymous = vm::bench::ownMemoryMiB();
    std::string byTenths;
    const int tenth = int(std::max<std::uint32_t>(1, count / 10));
    request.progress = [&](int records) {
        if (records % 1000 == 0) peakAnonymous = std::max(peakAnonymous, vm::bench::ownMemoryMiB());
        if (records % tenth == 0 && records / tenth <= 10) {
            byTenths += (byTenths.empty() ? "" : " ") + std::to_string(vm::bench::ownMemoryMiB());
        }
    };
    const auto start = Clock::now();
    const vm::ReportPdfResult result = vm::printReportToPdf(request, table);
    const double seconds = secondsSince(start);
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "report_bench: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf(
        "%s report, %d records on %d pages to PDF in %.3f s: %.0f pages a second, %.0f records "
        "a second, %.1f MB written, peak memory %ld MiB of its own (%ld MiB resident with the "
        "table's mapped pages; %ld MiB before printing); own MiB by tenths of the run: %s\n",
        kind.c_str(), result.records, result.pages, seconds, result.pages / seconds,
        result.records / seconds, std::filesystem::file_size(request.pdfPath.toStdString()) / 1e6,
        peakAnonymous, vm::bench::peakMemoryMiB(), beforeRun, byTenths.c_str());
    return 0;
}
