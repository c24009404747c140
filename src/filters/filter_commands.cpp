#include "filters/filter_commands.h"

#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "filters/address_query_form.h"
#include "filters/filter_file.h"
#include "filters/tag_all_records.h"
#include "xbase/table.h"

namespace vm {

std::uint32_t setFilterCommand(AddressFilter& filter, xbase::Table& table,
                               const QString& globalTagId, QWidget* mainWindow,
                               const QueryFormRunner& run) {
    const FilterQuery before = filter.query();
    auto test = [&](const FilterQuery& values) {
        filter.setQuery(values);
        TAddressQueryForm::TestResult result;
        result.count = filter.apply(table, globalTagId);
        result.filtered = filter.isSet();
        table.first();
        return result;
    };
    filter.forgetRefusal();
    TAddressQueryForm form(before, test, mainWindow);
    centreDialog(&form, mainWindow);
    QObject::connect(&form, &TAddressQueryForm::helpRequested, &form,
                     [](int topic) { showHelpTopic(topic); });
    const int result = run ? run(form) : form.exec();
    filter.setQuery(result == QDialog::Accepted ? form.values() : before);
    const std::uint32_t count = filter.apply(table, globalTagId);
    // The record shown before may not pass the new query.
    table.first();
    return count;
}

void clearFilterCommand(AddressFilter& filter, xbase::Table& table) {
    filter.clear();
    filter.apply(table, {});
    table.first();
}

bool restoreFilterCommand(AddressFilter& filter, xbase::Table* table, const QString& globalTagId,
                          const QString& chosen) {
    const std::optional<FilterQuery> restored = restoreFilter(chosen);
    if (!restored) return false;
    filter.setQuery(*restored);
    if (table) {
        filter.apply(*table, globalTagId);
        table->first();
    }
    return true;
}

bool tagAllFilterMatches(xbase::Table& table, const QString& globalTagId, const CommandHooks& hooks,
                         QWidget* mainWindow, const TagAllRunner& run) {
    if (!ask(QStringLiteral("Tag all records matching filter?"), QStringLiteral("TAG ALL"))) {
        return false;
    }
    {
        CommandScope scope(&table, hooks);
        TTagAllRecords dialog(table, globalTagId, mainWindow);
        centreDialog(&dialog, mainWindow);
        if (run) {
            run(dialog);
        } else {
            dialog.exec();
        }
    }
    table.first();
    return true;
}

}  // namespace vm
