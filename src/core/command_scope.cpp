#include "command_scope.h"

#include "xbase/table.h"

namespace vm {

CommandScope::CommandScope(xbase::Table* table, CommandHooks hooks)
    : table_(table), hooks_(std::move(hooks)) {
    if (table_ && table_->isOpen()) {
        hadRecord_ = !table_->eof();
        recNo_ = table_->recNo();
        query_ = table_->query();
        order_ = table_->order();
    }
    if (hooks_.currentPrinter) printer_ = hooks_.currentPrinter();
    if (hooks_.suspendDisplay) hooks_.suspendDisplay();
    if (hooks_.setTableEvents) hooks_.setTableEvents(false);
}

CommandScope::~CommandScope() {
    // Restoring must not throw out of a destructor; what cannot be put back
    // leaves the table as the command left it.
    try {
        if (table_ && table_->isOpen()) {
            if (table_->query() != query_) table_->setQuery(query_);
            if (table_->order() != order_) table_->setOrder(order_);
            if (!hadRecord_) {
                table_->go(0);
            } else if (recNo_ <= table_->recordCount()) {
                table_->go(recNo_);
            } else {
                table_->first();
            }
        }
    } catch (...) {
    }
    if (hooks_.selectPrinter && !printer_.isEmpty()) hooks_.selectPrinter(printer_);
    if (hooks_.setTableEvents) hooks_.setTableEvents(true);
    if (hooks_.resumeDisplay) hooks_.resumeDisplay();
}

}  // namespace vm
