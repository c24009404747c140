#include "records/sort_orders.h"

#include <exception>

#include "core/capitals.h"
#include "xbase/table.h"

namespace vm {

const std::vector<SortOrder>& sortOrders() {
    static const std::vector<SortOrder> orders = [] {
        const std::pair<const char*, const char*> table[] = {
            {"&Last Name", "LNAME"},  {"&First Name", "FNAME"}, {"&Title", "TITLE"},
            {"&Organization", "ORG"}, {"&Street", "STREET"},    {"&City", "CITY"},
            {"&State", "STATE"},      {"&Zip", "ZIP"},          {"&Country", "COUNTRY"},
            {"&Phone", "PHONE"},      {"&E-mail", "EMAIL"},     {"&Fax", "FAX"},
            {"&Date", "DATE"},        {"&Codes", "CODES"}};
        std::vector<SortOrder> list;
        for (const auto& [caption, tag] : table) {
            const QString text = QString::fromLatin1(caption);
            list.push_back({text, text.mid(1), QString::fromLatin1(tag)});
        }
        return list;
    }();
    return orders;
}

const SortOrder* findSortOrder(const QString& name) {
    const QString wanted = name.toUpper();
    for (const SortOrder& order : sortOrders()) {
        if (order.name.toUpper() == wanted) return &order;
    }
    return nullptr;
}

QString sortStatusText(const QString& name) {
    return QStringLiteral("Sorted by ") + name;
}

bool selectOrderTag(xbase::Table& table, const QString& tag) {
    if (tag.isEmpty()) return false;
    const int before = table.order();
    try {
        if (table.setOrder(tag.toStdString()) != 0) return true;
    } catch (const std::exception&) {
    }
    // A missing tag selects the natural order: put the previous one back.
    if (table.order() != before) table.setOrder(before);
    return false;
}

bool searchOrder(xbase::Table& table, const QString& text) {
    if (text.isEmpty()) return false;
    const std::uint32_t remembered = table.recNo();
    table.setExact(false);
    table.setSoftSeek(true);
    bool found = false;
    try {
        found = table.seek(inCapitals(text, table.codePage()).toStdString());
    } catch (const std::exception&) {
        found = false;
    }
    if (!found) {
        try {
            if (remembered != 0) table.go(remembered);
        } catch (const std::exception&) {
        }
    }
    table.setSoftSeek(false);
    table.setExact(false);
    return found;
}

}  // namespace vm
