#include "labels/labels_entry.h"

#include <memory>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/system_tables.h"
#include "design/address_record_source.h"
#include "design/preview_records.h"
#include "design/surface_dialogs.h"
#include "labels/label_design_screen.h"
#include "labels/label_setup_screen.h"
#include "labels/stock_chooser.h"
#include "layout/graphic_control.h"
#include "xbase/table.h"

namespace vm {

namespace {

// Modify and New design in the label design window; its surface is saved
// once the setup is to be stored.
class WindowDesigner : public LabelDesigner {
public:
    WindowDesigner(const DataRoot& root, PreviewRecords* records, QWidget* parent)
        : root_(root), records_(records), parent_(parent) {}

    bool design(LabelSetup& setup, bool isNew, const std::optional<QString>& layoutPath) override {
        screen_ = std::make_unique<TLabelDesignScreen>(setup, isNew, root_.settingsFile(), records_,
                                                       parent_);
        screen_->setChangeLayout([this](const LabelSetup& current) {
            return chooseLabelStock(current, root_, screen_.get());
        });
        if (!isNew && layoutPath) screen_->surface().loadFromFile(*layoutPath);
        centreDialog(screen_.get(), parent_);
        if (!SurfaceDialogs::runner()(*screen_)) {
            screen_.reset();
            return false;
        }
        const QString layoutFile = setup.layoutFile;
        setup = screen_->setup();
        setup.layoutFile = layoutFile;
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
    QWidget* parent_;
    std::unique_ptr<TLabelDesignScreen> screen_;
};

}  // namespace

void showLabelSetups(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                     QWidget* mainWindow) {
    // The main window's query and record, before the design window moves it.
    const PrintTableContext context = PrintTableContext::of(addressTable, mainFiltered);
    std::optional<xbase::Table> labels;
    if (!openSystemTable(root, SystemTable::Label, labels)) return;
    labels->setQuery("not DELETED()");
    labels->setOrder(1);
    labels->first();
    std::unique_ptr<TablePreviewRecords> records;
    if (addressTable && addressTable->recordCount() > 0) {
        records = std::make_unique<TablePreviewRecords>(*addressTable);
    }
    LabelSetupStore store(*labels, root.sysdataDir());
    WindowDesigner designer(root, records.get(), mainWindow);
    TLabelSetupScreen screen(store, designer, context, root.settingsFile(), mainWindow);
    centreDialog(&screen, mainWindow);
    SurfaceDialogs::runner()(screen);
}

}  // namespace vm
