// The main window's sort orders, search, browse and record commands.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "app/address_main.h"
#include "app/command_errors.h"
#include "core/code_page_validator.h"
#include "core/dates.h"
#include "core/dialog_placement.h"
#include "core/fields_list.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/window_placement.h"
#include "records/browse_form.h"
#include "records/browse_model.h"
#include "records/copy_record_dialog.h"
#include "records/date_selector.h"
#include "records/memo_search_run.h"
#include "records/record_commands.h"
#include "records/search_box.h"
#include "records/sort_orders.h"
#include "xbase/table.h"

namespace vm {

int TAddressMain::runDialog(QDialog& dialog) {
    centreDialog(&dialog, this);
    return runDialog_(dialog);
}

void TAddressMain::afterOpen() {
    memoFound_ = false;
    validator_->setCodePage(session_.table() ? &session_.table()->codePage() : nullptr);
    if (session_.isOpen()) {
        // The query values outlive the file; the new file gets the filter.
        applyFilter();
        session_.first();
        setOrderTo(QStringLiteral("Last Name"));
    } else {
        currentOrder_.clear();
    }
}

void TAddressMain::setCurrentOrder(const QString& tag) {
    currentOrder_ = tag;
    if (tag.isEmpty() || !session_.table()) return;
    selectOrderTag(*session_.table(), tag);
}

void TAddressMain::setOrderTo(const QString& name) {
    if (const SortOrder* order = findSortOrder(name)) setCurrentOrder(order->tag);
    sortName_ = name;
    sortStatus_->setText(sortStatusText(name));
    for (QAction* item : sortItems_)
        item->setChecked(item->text().mid(1).toUpper() == name.toUpper());
    showRecord();
    updateButtons();
}

void TAddressMain::search() {
    xbase::Table* table = session_.table();
    if (!table || session_.isEditing()) return;
    QString ticked;
    for (QAction* item : sortItems_) {
        if (item->isChecked()) ticked = item->text().mid(1);
    }
    TSearchBox box(ticked, this);
    connect(&box, &TSearchBox::helpRequested, this, &TAddressMain::helpRequested);
    if (runDialog(box) != QDialog::Accepted || box.text().isEmpty()) return;
    setOrderTo(box.orderName());
    searchOrder(*table, box.text());
    showRecord();
    updateButtons();
}

void TAddressMain::browse() {
    xbase::Table* table = session_.table();
    if (!table) return;
    if (session_.isEditing()) return beep();
    const QString listPath = fieldsListPath(root_);
    const QStringList order =
        applyFieldsList(initialFieldOrder(), readFieldsList(listPath, initialFieldOrder()));
    {
        TAddressBrowseForm form(
            *table, calculated_, order, [this] { toggleTag(); }, this);
        connect(&form, &TAddressBrowseForm::helpRequested, this, &TAddressMain::helpRequested);
        restorePlacement(root_.settingsFile(), &form, this);
        runDialog_(form);
        savePlacement(root_.settingsFile(), &form);
        if (!writeFieldsList(listPath, form.fieldOrder())) {
            inform(QStringLiteral("The column order could not be saved to ") + listPath);
        }
    }
    showRecord();
    updateButtons();
}

void TAddressMain::cloneRecord() {
    xbase::Table* table = session_.table();
    if (!table || !session_.hasCurrent() || session_.isEditing()) return;
    if (!ask(QStringLiteral("Clone this record?"), QStringLiteral("Clone"))) return;
    bool cloned = false;
    {
        BusyCursor busy;
        CommandScope scope(nullptr, commandHooks());
        reportingErrors(QStringLiteral("Clone"), [&] {
            vm::cloneRecord(*table);
            cloned = true;
        });
    }
    showRecord();
    updateButtons();
    if (cloned) inform(QStringLiteral("Clone completed. Current record is an exact copy"));
}

void TAddressMain::toggleTag() {
    xbase::Table* table = session_.table();
    if (!table || !(session_.hasCurrent() || session_.isEditing())) return;
    const QString id = calculated_.globalTagId();
    if (session_.isEditing()) {
        // Only the record being edited gets the new value, on save.
        const QString toggled = toggledTag(pendingValue(QStringLiteral("TAG")), id);
        setPendingValue(QStringLiteral("TAG"), toggled);
        tagged_->setChecked(toggled == id);
        return;
    }
    reportingErrors(QStringLiteral("Tag"), [&] { toggleRecordTag(*table, id); });
    // A filter on tags may now match nothing.
    reapplyFilterIfEmpty();
    showRecord();
    updateButtons();
}

void TAddressMain::clearTags() {
    if (!session_.isOpen()) return;
    Settings settings(root_.settingsFile());
    calculated_.setGlobalTagId(settings.renewGlobalTagId(calculated_.globalTagId()));
    // A filter on tags now matches nothing and is dropped.
    applyFilter();
    showRecord();
    updateButtons();
}

void TAddressMain::selectDate() {
    if (!session_.isOpen() || !(session_.hasCurrent() || session_.isEditing())) return;
    TDateSelector selector(pendingValue(QStringLiteral("DATE")), this);
    connect(&selector, &TDateSelector::helpRequested, this, &TAddressMain::helpRequested);
    runDialog(selector);
    if (selector.choice() == TDateSelector::Choice::Cancel) return;
    if (!session_.isEditing()) session_.startEdit();
    const QString value = selector.storedValue();
    setPendingValue(QStringLiteral("DATE"), value);
    displayDate_->setText(displayDate(value, calculated_.shortDatePattern()));
    updateButtons();
}

void TAddressMain::searchMemo() {
    if (!session_.hasCurrent() || session_.isEditing()) return;
    const std::optional<QString> text =
        askText(QStringLiteral("Search For"), QStringLiteral("Memo Search"), memoSearchText_);
    if (!text) return;
    memoFound_ = false;
    memoSearchText_ = *text;
    runMemoSearch(true);
}

void TAddressMain::findNextMemo() {
    if (!session_.hasCurrent() || session_.isEditing()) return;
    runMemoSearch(false);
}

void TAddressMain::runMemoSearch(bool fromStart) {
    xbase::Table* table = session_.table();
    if (!table) return;
    bool found = false;
    {
        CommandScope scope(nullptr, commandHooks());
        reportingErrors(QStringLiteral("Memo Search"), [&] {
            MemoSearch search(
                *table, memoSearchText_,
                fromStart ? MemoSearch::Start::First : MemoSearch::Start::AfterCurrent);
            TVLMSearching window(search, memoSearchText_, this);
            runDialog(window);
            // A runner that never showed the window leaves the search to finish here.
            window.run();
            found = search.found();
        });
    }
    memoFound_ = found;
    if (!found) beep();
    showRecord();
    updateButtons();
}

void TAddressMain::copyToClipboard() {
    if (!session_.hasCurrent() || session_.isEditing()) return;
    TCopyToClipBoard dialog(this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    const QString text =
        clipboardText([this](const char* field) { return session_.value(QLatin1String(field)); },
                      dialog.groups());
    QApplication::clipboard()->setText(text);
    inform(QLatin1String(kRecordCopiedMessage));
}

}  // namespace vm
