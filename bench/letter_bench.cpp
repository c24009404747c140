// Letter benchmark: a one-page form letter (a heading, the date, the
// address block, a salutation and four paragraphs of body text with merge
// fields) merged with COUNT generated addresses and printed straight to a
// PDF file, one letter a page. Prints letters a second and the process's
// own memory at each tenth of the run, which stays level: each letter is
// merged, laid out and handed to the PDF writer, then let go.
//
//   letter_bench COUNT [--dir DIR] [--rtf FILE]
//
// With --rtf FILE the merged letters are also written as one RTF file, a
// page break between letters, for a word processor to set as a yardstick.
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "address_table.h"
#include "bench_clock.h"
#include "core/address_schema.h"
#include "core/process_memory.h"
#include "layout/record_source.h"
#include "letters/letter_run.h"
#include "letters/rtf_reader.h"
#include "letters/rtf_writer.h"
#include "xbase/table.h"

using vm::bench::Clock;
using vm::bench::secondsSince;

namespace {

const char* const kLetter =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
    "Roman;}}\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"
    "\\pard\\qc\\sa240\\f0\\fs32\\b Riverside Garden Club\\b0\\par"
    "\\pard\\sa240\\f1\\fs24 [Long Date]\\par"
    "\\pard [Name and Address]\\par"
    "\\pard\\sb240\\sa120 Dear [First],\\par"
    "\\pard\\qj\\sa120 Thank you for another year with the club. Our records show your "
    "membership at [Street] in [City] runs out at the end of the month, and we would be glad "
    "to keep you with us for the coming season of planting, pruning and the spring show.\\par"
    "\\pard\\qj\\sa120 Dues stay as they were last year. You can pay at any meeting, by mail to "
    "the club's post office box, or at the plant sale in April. Members who renew before the "
    "first of the month get the seed catalogue early and a place on the garden tour.\\par"
    "\\pard\\qj\\sa120 If anything has changed, your telephone [Phone] or your address in "
    "[City+State+Zip], please tell the secretary so the newsletter finds you. We also look "
    "for volunteers for the greenhouse on Saturday mornings; no experience is needed.\\par"
    "\\pard\\qj\\sa120 With thanks and our best wishes for the season,\\par"
    "\\pard\\sb480 The Membership Committee\\par}";

// The merged letters as one RTF file, a page break between letters.
void writeMergedRtf(const QTextDocument& letter, const vm::LetterPage& page, xbase::Table& table,
                    const vm::MergeDates& dates, const std::string& path) {
    QTextDocument all;
    QTextCursor end(&all);
    const vm::TableRecordSource record(table);
    for (table.first(); !table.eof(); table.next()) {
        std::unique_ptr<QTextDocument> merged(letter.clone());
        vm::mergeDocument(*merged, vm::mergeValues(record, dates));
        if (!all.isEmpty()) {
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            end.insertBlock(breakBefore);
        }
        end.insertFragment(QTextDocumentFragment(merged.get()));
    }
    std::ofstream(path, std::ios::binary) << vm::writeRtf(all, page);
}

}  // namespace

int main(int argc, char** argv) {
    vm::keepFreedMemoryForReuse();
    if (argc < 2) {
        std::fprintf(stderr, "usage: letter_bench COUNT [--dir DIR] [--rtf FILE]\n");
        return 2;
    }
    const std::uint32_t count = std::uint32_t(std::stoul(argv[1]));
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmontra-letter-bench";
    std::string rtfPath;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--dir") dir = argv[i + 1];
        if (std::string(argv[i]) == "--rtf") rtfPath = argv[i + 1];
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::filesystem::create_directories(dir);
    const std::filesystem::path tablePath = dir / "ADDRESSES.DBF";
    if (!vm::bench::makeAddressTableApart(tablePath, count)) {
        std::fprintf(stderr, "letter_bench: the address table could not be made\n");
        return 1;
    }
    xbase::Table table = xbase::Table::open(tablePath, xbase::OpenMode::ReadOnly);

    QTextDocument letter;
    vm::LetterPdfRequest request;
    request.page = vm::readRtf(kLetter, letter).page;
    request.letter = &letter;
    request.options.dates = {QDate(2026, 12, 13), QStringLiteral("mm/dd/yyyy")};
    request.pdfPath = QString::fromStdString((dir / "letters.pdf").string());
    std::string byTenths;
    const int tenth = int(std::max<std::uint32_t>(1, count / 10));
    request.progress = [&](int letters) {
        if (letters % tenth == 0 && letters / tenth <= 10) {
            byTenths += (byTenths.empty() ? "" : " ") + std::to_string(vm::bench::ownMemoryMiB());
        }
    };
    table.first();
    const auto start = Clock::now();
    const vm::LetterPdfResult result = vm::printLettersToPdf(request, table);
    const double seconds = secondsSince(start);
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "letter_bench: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf(
        "%d letters on %d pages to PDF in %.3f s: %.0f letters a second, %.1f MB written; own "
        "memory (MiB) by tenths of the run: %s\n",
        result.records, result.pages, seconds, result.records / seconds,
        std::filesystem::file_size(request.pdfPath.toStdString()) / 1e6, byTenths.c_str());
    if (!rtfPath.empty())
        writeMergedRtf(letter, request.page, table, request.options.dates, rtfPath);
    return 0;
}
