#include "labels/label_record_scope.h"

#include "core/messages.h"
#include "xbase/table.h"

namespace vm {

LabelTableContext LabelTableContext::of(xbase::Table* table, bool mainFiltered) {
    LabelTableContext context;
    context.table = table;
    context.mainFiltered = mainFiltered;
    if (table && table->isOpen()) {
        context.mainQuery = table->query();
        context.currentRecord = table->eof() ? 0 : table->recNo();
    }
    return context;
}

bool LabelTableContext::hasRecords() const {
    return table && table->isOpen() && table->recordCount() > 0;
}

std::string labelRecordQuery(const xbase::Table& table, LabelRecordChoice choice,
                             const LabelTableContext& context) {
    switch (choice) {
        case LabelRecordChoice::All:
            // Address files flag deleted records in ISDEL besides the mark.
            return table.fieldIndex("ISDEL") ? "NOT ISDEL" : std::string();
        case LabelRecordChoice::OnlyThis:
            return "Recno()=" + std::to_string(context.currentRecord);
        case LabelRecordChoice::Filter:
            break;
    }
    return context.mainQuery;
}

QString startOutOfRangeMessage() {
    return QStringLiteral("Current record is out of range. Starting with first record");
}

LabelRecordScope::LabelRecordScope(xbase::Table& table)
    : table_(table),
      hadRecord_(!table.eof()),
      recNo_(table.recNo()),
      query_(table.query()),
      order_(table.order()),
      showDeleted_(table.showDeleted()),
      exact_(table.exact()) {}

LabelRecordScope::~LabelRecordScope() {
    // Nothing may leave a destructor; what cannot be put back stays.
    try {
        if (!table_.isOpen()) return;
        if (table_.showDeleted() != showDeleted_) table_.setShowDeleted(showDeleted_);
        if (table_.exact() != exact_) table_.setExact(exact_);
        if (table_.query() != query_) table_.setQuery(query_);
        if (table_.order() != order_) table_.setOrder(order_);
        table_.go(hadRecord_ ? recNo_ : 0);
    } catch (...) {
    }
}

void LabelRecordScope::select(const LabelRecordRequest& request, const LabelTableContext& context) {
    table_.setShowDeleted(false);
    table_.setQuery(labelRecordQuery(table_, request.choice, context));
    if (request.startFromCurrent && context.currentRecord > 0) {
        table_.go(context.currentRecord);
        const bool inSet = !table_.eof() && !table_.isDeleted() &&
                           (table_.query().empty() || table_.evaluate(table_.query()));
        if (inSet) return;
        inform(startOutOfRangeMessage());
    }
    table_.first();
}

}  // namespace vm
