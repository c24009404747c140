#include "labels/table_feed.h"

#include "xbase/table.h"

namespace vm {

TableLabelFeed::TableLabelFeed(xbase::Table& table) : table_(table), source_(table) {
    table_.first();
}

bool TableLabelFeed::atEnd() const {
    return table_.eof();
}

void TableLabelFeed::advance() {
    table_.next();
}

}  // namespace vm
