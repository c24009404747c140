/*
 * Opens the Reports window for the address table. It returns early without a printer, without
 * records to print, or when the REPORT table cannot be opened. Otherwise it filters that table to
 * undeleted rows in its first order and runs TReportSetup modally over a ReportStore, a preview
 * record source and a WindowDesigner. WindowDesigner keeps the TReportDesigner that design() ran
 * until saveLayout() writes its bands. A save therefore needs a successful design() just before
 * it.
 */
#include "reports/reports_entry.h"

#include <memory>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/messages.h"
#include "core/printer_check.h"
#include "core/system_tables.h"
#include "design/preview_records.h"
#include "design/surface_dialogs.h"
#include "reports/report_designer.h"
#include "reports/report_setup.h"
#include "xbase/table.h"

namespace vm {

namespace {

// New and Modify design in the report designer; its bands are saved once
// the report is to be stored. The band styles of the report opened last
// carry over to a new one while the window is open.
class WindowDesigner : public ReportDesigner {
public:
    WindowDesigner(const DataRoot& root, PreviewRecords* records, QWidget* parent)
        : root_(root), records_(records), parent_(parent) {}

    bool design(ReportDefinition& report, bool isNew,
                const std::optional<QString>& layoutPath) override {
        ReportLayout layout;
        // A new report starts from the styles of the last report opened. A modified one starts
        // from the last settings, which its own file then replaces when it loads.
        layout.settings = isNew ? ReportSettings::newReport(lastStyles_) : lastSettings_;
        if (!isNew && layoutPath) {
            const FilerOutcome read = loadReportLayout(*layoutPath, layout);
            // A layout that fails to load is reported but not fatal: the designer still opens with
            // the starting settings.
            if (!read.ok) showError(read.message, QStringLiteral("Report Designer"));
        }
        // Recorded before the designer runs, so even a cancelled session carries this report's
        // styles to the next new one.
        lastStyles_ = layout.settings.styles;
        lastSettings_ = layout.settings;
        designer_ = std::make_unique<TReportDesigner>(
            ReportDesignerInput{records_, root_.settingsFile()}, parent_);
        designer_->load(report, std::move(layout));
        centreDialog(designer_.get(), parent_);
        // On cancel the designer is dropped, so a following saveLayout refuses with "There is no
        // report to save."
        if (!SurfaceDialogs::runner()(*designer_)) {
            designer_.reset();
            return false;
        }
        report.description = designer_->description();
        report.layoutText = designer_->layoutText();
        lastStyles_ = designer_->settings().styles;
        lastSettings_ = designer_->settings();
        return true;
    }

    StoreOutcome saveLayout(const QString& path) override {
        if (!designer_) return {false, QStringLiteral("There is no report to save.")};
        const FilerOutcome saved =
            saveReportLayout(path, designer_->bandObjects(), designer_->settings());
        // The designer is released after every save attempt, failed or not, so each design()
        // allows one save.
        designer_.reset();
        return {saved.ok, saved.message};
    }

private:
    const DataRoot& root_;
    PreviewRecords* records_;
    QWidget* parent_;
    // The band styles handed to the next new report.
    std::array<BandStyle, 4> lastStyles_{};
    // The settings a Modify starts from before its file is read.
    ReportSettings lastSettings_ = ReportSettings::newReport();
    std::unique_ptr<TReportDesigner> designer_;
};

}  // namespace

void showReports(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                 QWidget* mainWindow) {
    if (!checkPrinter()) return;
    const PrintTableContext context = PrintTableContext::of(addressTable, mainFiltered);
    if (!context.hasRecords() || addressTable->eof()) return;
    std::optional<xbase::Table> reports;
    if (!openSystemTable(root, SystemTable::Report, reports)) return;
    // The filter and order are set before first(), so the window opens on the first undeleted row
    // in order 1.
    reports->setQuery("not DELETED()");
    reports->setOrder(1);
    reports->first();
    // The record source, store and designer are locals the window refers to; they stay alive
    // because the runner returns only after the window closes.
    TablePreviewRecords records(*addressTable);
    ReportStore store(*reports, root.sysdataDir());
    WindowDesigner designer(root, &records, mainWindow);
    TReportSetup window(store, designer, context, root.settingsFile(), mainWindow);
    centreDialog(&window, mainWindow);
    SurfaceDialogs::runner()(window);
}

}  // namespace vm
