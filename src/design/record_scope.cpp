#include "design/record_scope.h"

#include "core/messages.h"
#include "xbase/table.h"

namespace vm {

PrintTableContext PrintTableContext::of(xbase::Table* table, bool mainFiltered) {
    PrintTableContext context;
    context.table = table;
    context.mainFiltered = mainFiltered;
    if (table && table->isOpen()) {
        context.mainQuery = table->query();
        context.currentRecord = table->eof() ? 0 : table->recNo();
    }
    return context;
}

bool PrintTableContext::hasRecords() const {
    return table && table->isOpen() && table->recordCount() > 0;
}

std::string recordChoiceQuery(const xbase::Table& table, RecordChoice choice,
                              const PrintTableContext& context) {
    switch (choice) {
        case RecordChoice::All:
            // Address files flag deleted records in ISDEL besides the mark.
            return table.fieldIndex("ISDEL") ? "NOT ISDEL" : std::string();
        case RecordChoice::OnlyThis:
            return "Recno()=" + std::to_string(context.currentRecord);
        case RecordChoice::Filter:
            break;
    }
    return context.mainQuery;
}

QString startOutOfRangeMessage() {
    return QStringLiteral("Current record is out of range. Starting with first record");
}

PrintRecordScope::PrintRecordScope(xbase::Table& table)
    : table_(table),
      hadRecord_(!table.eof()),
      recNo_(table.recNo()),
      query_(table.query()),
      order_(table.order()),
      showDeleted_(table.showDeleted()),
      exact_(table.exact()) {}

PrintRecordScope::~PrintRecordScope() {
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

void PrintRecordScope::select(const RecordRequest& request, const PrintTableContext& context) {
    table_.setShowDeleted(false);
    table_.setQuery(recordChoiceQuery(table_, request.choice, context));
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
