#include "labels/presort_feed.h"

#include "xbase/table.h"

namespace vm {

std::optional<std::vector<PresortRecord>> readPresortZips(
    xbase::Table& table, const std::function<bool(std::uint32_t)>& progress) {
    std::vector<PresortRecord> records;
    const std::size_t zip = table.requireField("ZIP");
    table.setOrder(0);
    for (table.first(); !table.eof(); table.next()) {
        records.push_back({table.recNo(), QString::fromStdString(table.getString(zip))});
        if (progress && table.recNo() % 100 == 0 && !progress(table.recNo())) return std::nullopt;
    }
    return records;
}

PresortFeed::PresortFeed(xbase::Table& table, const PresortPlan& plan)
    : table_(table), plan_(plan), source_(table) {
    showStep();
}

void PresortFeed::advance() {
    ++at_;
    showStep();
}

QString PresortFeed::heading() const {
    return atEnd() ? QString() : plan_.steps[at_].heading;
}

void PresortFeed::showStep() {
    if (!atEnd() && plan_.steps[at_].heading.isEmpty()) table_.go(plan_.steps[at_].recNo);
}

}  // namespace vm
