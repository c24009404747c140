#pragma once

#include <QString>
#include <vector>

namespace xbase {
class Table;
}

namespace vm {

// One of the Sort menu's orders: the menu caption, the name the rest of the
// program uses for it (the caption without its "&") and the index tag.
struct SortOrder {
    QString caption;
    QString name;
    QString tag;
};

// The fourteen orders in menu order.
const std::vector<SortOrder>& sortOrders();

// The order of that name, compared in capitals; nullptr for no order.
const SortOrder* findSortOrder(const QString& name);

// "Sorted by " + the name, whether or not the name is one of the orders.
QString sortStatusText(const QString& name);

// Selects the tag as the table's order. A tag the file lacks, or an engine
// error, leaves the previous order selected; false then.
bool selectOrderTag(xbase::Table& table, const QString& tag);

// Goes to the first record whose key in the table's current order starts
// with `text` in capitals (Exact off, soft seek on). When no key starts with
// it, or the seek fails, the record current before stays current. Leaves
// soft seek and Exact off. False when nothing was found (also for an empty
// text, which searches nothing).
bool searchOrder(xbase::Table& table, const QString& text);

}  // namespace vm
