#pragma once
// A report layout file: the objects of the header, detail and footer bands,
// then the report's settings.

#include <QString>
#include <array>

#include "layout/graphic_control.h"
#include "layout/object_filer.h"
#include "reports/report_settings.h"

namespace vm {

class ObjectRegistry;

// The classes a report band may hold.
const ObjectRegistry& reportObjectRegistry();

// The bands in the order the file keeps them.
inline constexpr std::array<ReportBand, 3> kObjectBands{ReportBand::Header, ReportBand::Detail,
                                                        ReportBand::Footer};

struct ReportLayout {
    ReportSettings settings = ReportSettings::newReport();
    std::array<TGLabelObjectFiler::Objects, 3> bands;  // header, detail, footer

    std::vector<TGGraphicControl*> objects(ReportBand band) const;
};

// Reads the file into `layout`: its bands, and its settings over the ones
// `layout` has. A file that cannot be read leaves `layout` as it was. A
// missing file is no error: the bands come back empty and the
// settings stay.
FilerOutcome loadReportLayout(const QString& path, ReportLayout& layout,
                              const TGLabelObjectFiler::NameInUse& nameInUse = {});
FilerOutcome saveReportLayout(const QString& path,
                              const std::array<TGLabelObjectFiler::ObjectRefs, 3>& bands,
                              const ReportSettings& settings);

}  // namespace vm
