// Fuzz target for the settings list of a report layout file.
//
// Input: the bytes of the list as a report file holds it after its three
// bands. Reading either refuses the list or gives settings whose lengths are
// in range; those settings written and read again come back the same, and
// the paper and layout text they give can be had.
// Sources: src/reports/report_settings.cpp src/layout/layout_units.cpp src/print/print_types.cpp

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "layout/layout_stream.h"
#include "reports/report_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vm::ReportSettings settings;
    try {
        vm::layout::LayoutStreamReader reader(bytes);
        vm::readReportSettings(reader, settings);
    } catch (const vm::layout::LayoutStreamError&) {
        return 0;
    }
    if (settings.pageWidth < 1 || settings.pageHeight < 1 || settings.leftMargin < 0 ||
        settings.detailHeight < 0) {
        std::abort();
    }
    std::string written;
    vm::layout::LayoutStreamWriter writer(written);
    vm::writeReportSettings(writer, settings);
    vm::ReportSettings again;
    vm::layout::LayoutStreamReader reader(written);
    vm::readReportSettings(reader, again);
    if (!(again == settings)) std::abort();
    (void)vm::reportPaper(settings);
    (void)vm::reportLayoutText(settings);
    return 0;
}
