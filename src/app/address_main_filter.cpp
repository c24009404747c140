// The main window's filter commands and the filter status.
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <exception>

#include "app/address_main.h"
#include "app/command_errors.h"
#include "core/messages.h"
#include "filters/filter_commands.h"
#include "filters/filter_file.h"
#include "xbase/table.h"

namespace vm {

void TAddressMain::applyFilter() {
    if (xbase::Table* table = session_.table()) {
        reportingErrors(QStringLiteral("Filter"),
                        [&] { filter_.apply(*table, calculated_.globalTagId()); });
    }
}

void TAddressMain::reapplyFilterIfEmpty() {
    xbase::Table* table = session_.table();
    if (!table || session_.isEditing() || !filter_.isSet()) return;
    reportingErrors(QStringLiteral("Filter"), [&] {
        if (table->queryCount() > 0) return;
        filter_.apply(*table, calculated_.globalTagId());
        table->first();
    });
}

void TAddressMain::showFilterStatus() {
    xbase::Table* table = session_.table();
    std::uint32_t count = 0;
    if (table) {
        reportingErrors(QStringLiteral("Filter"), [&] { count = table->queryCount(); });
    }
    const QString text = filterStatusText(table != nullptr, filter_.isSet(), count);
    filterStatus_->setText(text);
    filterStatus_->setVisible(!text.isEmpty());
}

void TAddressMain::setFilter() {
    xbase::Table* table = session_.table();
    if (!table) return;
    if (session_.isEditing()) return beep();
    reportingErrors(QStringLiteral("Filter"), [&] {
        setFilterCommand(filter_, *table, calculated_.globalTagId(), this, runQueryForm_);
    });
    showRecord();
    updateButtons();
}

void TAddressMain::clearFilter() {
    xbase::Table* table = session_.table();
    if (!table || session_.isEditing()) return;
    reportingErrors(QStringLiteral("Clear Filter"), [&] { clearFilterCommand(filter_, *table); });
    showRecord();
    updateButtons();
}

void TAddressMain::saveFilter() {
    if (!filter_.isSet()) return;
    QFileDialog dialog(this);
    prepareSaveFilterDialog(dialog, filterFolder_.isEmpty() ? root_.path() : filterFolder_);
    if (runDialog_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().first();
    filterFolder_ = QFileInfo(chosen).absolutePath();
    vm::saveFilter(chosen, filter_.query());
}

void TAddressMain::restoreFilter() {
    QFileDialog dialog(this);
    prepareRestoreFilterDialog(dialog, root_.path());
    if (runDialog_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    restoreFilterFrom(dialog.selectedFiles().first());
}

void TAddressMain::restoreFilterFrom(const QString& chosen) {
    reportingErrors(QStringLiteral("Restore Filter"), [&] {
        restoreFilterCommand(filter_, session_.table(), calculated_.globalTagId(), chosen);
    });
    showRecord();
    updateButtons();
}

void TAddressMain::tagAllFilterMatches() {
    xbase::Table* table = session_.table();
    if (!table || !filter_.isSet() || session_.isEditing()) return;
    reportingErrors(QStringLiteral("Tag All Filter Matches"), [&] {
        vm::tagAllFilterMatches(*table, calculated_.globalTagId(), commandHooks(), this,
                                runTagAll_);
    });
    showRecord();
    updateButtons();
}

}  // namespace vm
