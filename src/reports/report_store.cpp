/*
 * Keeps a table's report rows in step with the layout files they name. entries() reads every live
 * row into a ReportDefinition paired with its record number, and find() searches that list. save()
 * settles the file name, has the caller's callback write the layout, and only then writes the row.
 * clone() re-reads a row, prefixes its description and lets cloneLayoutRow copy the file before
 * the new row is appended. All methods share table_'s current record, which writes and clones
 * move.
 */
#include "reports/report_store.h"

#include "core/field_text.h"
#include "layout/layout_rows.h"
#include "xbase/table.h"

namespace vm {

namespace {

const QString kWhat = QStringLiteral("report");

}  // namespace

ReportDefinition readReportDefinition(const xbase::Table& t) {
    // A closed table, a position past the end or an empty table gives the struct's defaults ("<new
    // report>", "Letter Size, Portrait" and no layout file).
    if (!t.isOpen() || t.eof() || t.recordCount() == 0) return {};
    ReportDefinition report;
    report.description = fieldText(t, "DESCRIPT");
    report.layoutText = fieldText(t, "LAYOUT");
    report.layoutFile = fieldText(t, "BINARY");
    return report;
}

ReportStore::ReportStore(xbase::Table& table, QString sysdataDir)
    : table_(table), files_(std::move(sysdataDir), LayoutFileKind::Report) {}

std::vector<ReportStore::Entry> ReportStore::entries() const {
    std::vector<Entry> all;
    forEachLiveRow(table_, [&](std::uint32_t recNo) {
        // The definition comes from the table's current record, paired with the number
        // forEachLiveRow hands over.
        all.push_back({recNo, readReportDefinition(table_)});
    });
    return all;
}

std::optional<ReportStore::Entry> ReportStore::find(const QString& description) const {
    for (Entry& entry : entries()) {
        // Only the query is trimmed, on every comparison; stored descriptions are compared as they
        // are, and the first match in table order wins.
        if (entry.report.description.compare(description.trimmed(), Qt::CaseInsensitive) == 0) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

std::optional<QString> ReportStore::layoutPath(const ReportDefinition& report) const {
    return files_.path(report.layoutFile);
}

bool ReportStore::layoutExists(const ReportDefinition& report) const {
    return files_.exists(report.layoutFile);
}

StoreOutcome ReportStore::writeRow(std::optional<std::uint32_t> recNo,
                                   const ReportDefinition& report) {
    return writeLayoutRow(
        table_, recNo,
        [&report](xbase::Table& t) {
            setFieldText(t, "DESCRIPT", report.description);
            setFieldText(t, "LAYOUT", report.layoutText);
            setFieldText(t, "BINARY", report.layoutFile);
        },
        kWhat);
}

StoreOutcome ReportStore::save(std::optional<std::uint32_t> recNo, ReportDefinition& report,
                               const SaveLayout& saveLayout) {
    // With no usable path a fresh name is taken first; when none is left, nothing is written at
    // all.
    if (!layoutPath(report)) {
        const auto name = files_.newName();
        if (!name) return {false, files_.noNameLeftMessage()};
        // The caller's report keeps this name even if the layout write below then fails.
        report.layoutFile = *name;
    }
    // The file is written before the row, so a failed write returns here and leaves the row as it
    // was.
    const StoreOutcome saved = saveLayout(*layoutPath(report));
    if (!saved.ok) return saved;
    return writeRow(recNo, report);
}

StoreOutcome ReportStore::remove(std::uint32_t recNo) {
    return removeLayoutRow(table_, recNo, files_, kWhat);
}

QString ReportStore::missingLayoutMessage() {
    return QStringLiteral("Report definition file has been removed from the sysdata directory");
}

StoreOutcome ReportStore::clone(std::uint32_t recNo, std::uint32_t* cloneRecNo) {
    // readReportDefinition reads the current record, so the source row is made current first.
    table_.go(recNo);
    ReportDefinition copy = readReportDefinition(table_);
    // For example, "Sales" becomes "Clone of Sales".
    copy.description = QStringLiteral("Clone of ") + copy.description;
    const StoreOutcome cloned = cloneLayoutRow(
        files_, copy.layoutFile, [&] { return writeRow(std::nullopt, copy); },
        missingLayoutMessage());
    // The appended row is current after writeRow, so its number is reported, but only on success
    // and only when the caller passed a pointer.
    if (cloned.ok && cloneRecNo) *cloneRecNo = table_.recNo();
    return cloned;
}

}  // namespace vm
