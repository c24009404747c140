#include "envelopes/envelopes_entry.h"

#include <memory>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/printer_check.h"
#include "core/system_tables.h"
#include "design/preview_records.h"
#include "design/surface_dialogs.h"
#include "envelopes/envelope_design_screen.h"
#include "envelopes/envelope_print_panel.h"
#include "envelopes/envelope_printer.h"
#include "envelopes/envelope_size_dialog.h"
#include "envelopes/envelopes_window.h"
#include "layout/graphic_control.h"
#include "xbase/table.h"

namespace vm {

namespace {

// New and Modify design in the envelope design window; its surface is
// saved once the layout is to be stored.
class WindowDesigner : public EnvelopeDesigner {
public:
    using Geometry = std::function<PrinterGeometry()>;

    WindowDesigner(const DataRoot& root, PreviewRecords* records, Geometry geometry,
                   QWidget* parent)
        : root_(root), records_(records), geometry_(std::move(geometry)), parent_(parent) {}

    bool design(EnvelopeLayout& layout, bool isNew,
                const std::optional<QString>& layoutPath) override {
        screen_ = std::make_unique<TEnvelopeDesignScreen>(layout.description, layout.paperNumber,
                                                          records_, root_.settingsFile(), parent_);
        if (geometry_) screen_->surface().setPrinterGeometry(geometry_());
        if (!isNew && layoutPath) screen_->surface().loadFromFile(*layoutPath);
        screen_->surface().refreshData();
        centreDialog(screen_.get(), parent_);
        if (!SurfaceDialogs::runner()(*screen_)) {
            screen_.reset();
            return false;
        }
        layout.description = screen_->design().description();
        layout.paperNumber = screen_->design().paperNumber();
        return true;
    }

    StoreOutcome saveLayout(const QString& path) override {
        if (!screen_) return {false, QStringLiteral("There is no layout to save.")};
        const FilerOutcome saved = screen_->surface().saveLayoutToFile(path);
        screen_.reset();
        return {saved.ok, saved.message};
    }

private:
    const DataRoot& root_;
    PreviewRecords* records_;
    Geometry geometry_;
    QWidget* parent_;
    std::unique_ptr<TEnvelopeDesignScreen> screen_;
};

}  // namespace

void showEnvelopes(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                   QWidget* mainWindow) {
    if (!checkPrinter()) return;
    const PrintTableContext context = PrintTableContext::of(addressTable, mainFiltered);
    if (!context.hasRecords() || addressTable->eof()) return;
    std::optional<xbase::Table> envelopes;
    if (!openSystemTable(root, SystemTable::Envelope, envelopes)) return;
    envelopes->setQuery("not DELETED()");
    envelopes->setOrder(1);
    envelopes->first();
    TablePreviewRecords records(*addressTable);
    EnvelopeStore store(*envelopes, root.sysdataDir());
    TVLEnvelopes* window = nullptr;
    WindowDesigner designer(
        root, &records,
        [&window] {
            EnvelopePrinterDevice& device = window->printPanel().device();
            return PrinterGeometry::fromInches(device.pageInches(), device.unprintableInches());
        },
        mainWindow);
    const auto chooseSize = [mainWindow](int current) -> std::optional<int> {
        TChooseEnvelopeLayout chooser(current, mainWindow);
        centreDialog(&chooser, mainWindow);
        if (!SurfaceDialogs::runner()(chooser)) return std::nullopt;
        return chooser.paperNumber();
    };
    TVLEnvelopes screen(store, designer, chooseSize, context, &records, root.settingsFile(),
                        mainWindow);
    window = &screen;
    centreDialog(&screen, mainWindow);
    SurfaceDialogs::runner()(screen);
}

}  // namespace vm
