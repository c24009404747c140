#include "records/record_lookup.h"

#include "core/capitals.h"
#include "core/field_text.h"
#include "xbase/table.h"

namespace vm {

namespace {

int widthOf(const xbase::Table& table, const char* field) {
    return table.layout()[table.requireField(field)].width;
}

// Keeps the table's record, order and Exact switch for the look-up's span.
class KeepPosition {
public:
    explicit KeepPosition(xbase::Table& table)
        : table_(table), recNo_(table.recNo()), order_(table.order()), exact_(table.exact()) {}
    ~KeepPosition() {
        table_.setExact(exact_);
        table_.setOrder(order_);
        table_.go(recNo_);
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    xbase::Table& table_;
    std::uint32_t recNo_;
    int order_;
    bool exact_;
};

}  // namespace

std::optional<std::pair<QString, QString>> cityStateForZip(xbase::Table& table,
                                                           const QString& zip) {
    if (zip.trimmed().isEmpty()) return std::nullopt;
    KeepPosition keep(table);
    if (table.setOrder("ZIP") == 0) return std::nullopt;
    table.setExact(false);
    if (!table.seek(inCapitals(zip, table.codePage()).toStdString())) return std::nullopt;
    return std::make_pair(fieldText(table, "CITY"), fieldText(table, "STATE"));
}

std::optional<std::uint32_t> findDuplicate(xbase::Table& table, const QString& first,
                                           const QString& last) {
    if (first.isEmpty() || last.isEmpty()) return std::nullopt;
    const int lastWidth = widthOf(table, "LNAME");
    const int firstWidth = widthOf(table, "FNAME");
    const QString key = last.left(lastWidth).leftJustified(lastWidth, QLatin1Char(' ')) +
                        first.left(firstWidth).leftJustified(firstWidth, QLatin1Char(' '));
    KeepPosition keep(table);
    if (table.setOrder("lname") == 0) return std::nullopt;
    table.setExact(true);
    if (!table.seek(inCapitals(key, table.codePage()).toStdString())) return std::nullopt;
    return table.recNo();
}

QString duplicateQuestion(const xbase::Table& table) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Possible duplicate: ") + crlf + crlf + fieldText(table, "FNAME") +
           QLatin1Char(' ') + fieldText(table, "LNAME") + crlf + fieldText(table, "STREET") + crlf +
           fieldText(table, "CITY") + QLatin1Char(',') + fieldText(table, "STATE") +
           QLatin1Char(' ') + fieldText(table, "ZIP") + crlf + crlf +
           QStringLiteral("Continue adding?");
}

}  // namespace vm
