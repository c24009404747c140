#include "labels/stock_chooser.h"

#include "core/system_tables.h"
#include "design/surface_dialogs.h"
#include "labels/select_label.h"
#include "labels/stock_dialogs.h"

namespace vm {

std::optional<LabelSetup> chooseLabelStock(const LabelSetup& current, const DataRoot& root,
                                           QWidget* parent) {
    const auto& run = SurfaceDialogs::runner();
    TChooseLabelLayout kind(parent);
    if (!run(kind)) return std::nullopt;
    if (kind.choice() == TChooseLabelLayout::Choice::UserDefined) {
        TLabelEdit edit(current, parent);
        if (!run(edit)) return std::nullopt;
        LabelSetup typed = edit.setup();
        typed.description = current.description;
        typed.layoutFile = current.layoutFile;
        return typed;
    }
    std::optional<xbase::Table> templates;
    if (!openSystemTable(root, SystemTable::LabelTemplate, templates)) return std::nullopt;
    templates->setOrder(1);
    TSelectLabel select(*templates, current, parent);
    if (!run(select)) return std::nullopt;
    const auto stock = select.chosen();
    if (!stock) return std::nullopt;
    LabelSetup taken = current;
    takeStock(taken, *stock);
    return taken;
}

}  // namespace vm
