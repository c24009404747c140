/*
 * Report layouts are read and written through a TGLabelObjectFiler built on a registry narrowed to
 * the classes a report band may hold. Loading fills local bands and a copy of the layout's
 * settings, and moves them into the layout only when the filer reports success. objects() hands
 * out raw pointers to one band's objects while the layout keeps them.
 */
#include "reports/report_layout.h"

#include "layout/graphic_control.h"
#include "layout/object_registry.h"

namespace vm {

const ObjectRegistry& reportObjectRegistry() {
    // Built once, on the first call, from the general layout registry, so every later call returns
    // the same registry.
    static const ObjectRegistry registry = layoutObjectRegistry().subset(
        {"TGLineShape", "TGImage", "TGPLabel", "TGPDLabel", "TGDMultiLineLabel", "TGDateTimeLabel",
         "TGPageNumberLabel", "Trpshapes", "TGSymbolLabel"});
    return registry;
}

std::vector<TGGraphicControl*> ReportLayout::objects(ReportBand band) const {
    std::vector<TGGraphicControl*> list;
    // kObjectBands and bands share their indexes, so the matching index picks the stored band; a
    // band not in kObjectBands, such as Memo, matches none and gives an empty list.
    for (std::size_t i = 0; i < kObjectBands.size(); ++i) {
        if (kObjectBands[i] != band) continue;
        for (const auto& object : bands[i]) list.push_back(object.get());
    }
    return list;
}

FilerOutcome loadReportLayout(const QString& path, ReportLayout& layout,
                              const TGLabelObjectFiler::NameInUse& nameInUse) {
    std::array<TGLabelObjectFiler::Objects, 3> bands;
    // Starting from the layout's own settings, anything the file does not set keeps its current
    // value.
    ReportSettings settings = layout.settings;
    const FilerOutcome outcome =
        TGLabelObjectFiler(reportObjectRegistry())
            .loadReportFromFile(path, nameInUse, bands, [&settings](layout::LayoutStreamReader& r) {
                readReportSettings(r, settings);
            });
    if (!outcome.ok) return outcome;
    // Reached only on success; on failure both the bands and the settings are left as they were.
    layout.bands = std::move(bands);
    layout.settings = settings;
    return outcome;
}

FilerOutcome saveReportLayout(const QString& path,
                              const std::array<TGLabelObjectFiler::ObjectRefs, 3>& bands,
                              const ReportSettings& settings) {
    return TGLabelObjectFiler(reportObjectRegistry())
        .saveReportToFile(
            bands, [&settings](layout::LayoutStreamWriter& w) { writeReportSettings(w, settings); },
            path);
}

}  // namespace vm
