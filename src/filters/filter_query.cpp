#include "filters/filter_query.h"

#include <QList>
#include <QStringList>
#include <string>

#include "core/capitals.h"
#include "core/dialog_placement.h"
#include "core/messages.h"
#include "xbase/codepage.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace vm {

namespace {

using enum FilterBox;

// The order the conditions are joined in; it differs from the file order
// in the last four boxes.
constexpr std::array<FilterBox, kFilterBoxCount> kBuildOrder = {
    Last,    First, Title,  Org, Street, Street2, Zip,   City, State,
    Country, Phone, Phone2, Fax, Email,  User1,   User2, Date, Codes};

// The delimiters the engine reads around a text literal, opening and closing.
constexpr std::array<std::pair<char, char>, 3> kDelimiters = {
    std::pair{'"', '"'}, std::pair{'\'', '\''}, std::pair{'[', ']'}};

// Separators in the order they are tried, with the operator joining the
// pieces: ";" binds loosest, "^" tightest.
struct Separator {
    QChar mark;
    const char* joiner;
};
constexpr std::array<Separator, 3> kSeparators = {
    {{QLatin1Char(';'), ".or."}, {QLatin1Char('+'), ".and."}, {QLatin1Char('^'), ".and..not."}}};

// The longest value taken after a comparison operator.
constexpr int kValueLimit = 99;

}  // namespace

const std::array<FilterBoxInfo, kFilterBoxCount>& filterBoxes() {
    static const std::array<FilterBoxInfo, kFilterBoxCount> boxes = {{
        {Last, "LNAME", "LNAME", "Last"},
        {First, "FNAME", "FNAME", "First"},
        {Title, "TITLE", "TITLE", "Title"},
        {Org, "ORG", "ORG", "Org"},
        {Street, "STREET", "STREET", "Address 1"},
        {Street2, "STREET2", "STREET2", "Address 2"},
        {Zip, "ZIP", "ZIP", "Zip or Postal "},
        {City, "CITY", "CITY+STATE", "City"},
        {State, "STATE", "STATE", "State or Prov"},
        {Country, "COUNTRY", "COUNTRY", "Country"},
        {Phone, "PHONE", "PHONE", "Phone 1"},
        {Phone2, "PHONE2", "PHONE2", "Phone 2"},
        {Fax, "FAX", "FAX", "Fax"},
        {Email, "EMAIL", "EMAIL", "E-mail"},
        {Date, "DATE", "DATE", "Date"},
        {Codes, "CODES", "CODES", "Codes"},
        {User1, "USER1", "USER1", "Comment 1"},
        {User2, "USER2", "USER2", "Comment 2"},
    }};
    return boxes;
}

const FilterBoxInfo& filterBox(FilterBox box) {
    return filterBoxes()[static_cast<int>(box)];
}

std::optional<QString> quoteFilterValue(const QString& value) {
    for (const auto& [open, close] : kDelimiters) {
        if (!value.contains(QLatin1Char(close))) {
            return QLatin1Char(open) + value + QLatin1Char(close);
        }
    }
    return std::nullopt;
}

std::optional<QString> filterCondition(const QString& fieldExpression, const QString& typed) {
    for (const Separator& separator : kSeparators) {
        if (!typed.contains(separator.mark)) continue;
        QString condition = QStringLiteral("(");
        const QStringList pieces = typed.split(separator.mark);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const std::optional<QString> piece = filterCondition(fieldExpression, pieces[i]);
            if (!piece) return std::nullopt;
            if (i > 0) condition += QLatin1String(separator.joiner);
            condition += QLatin1Char('(') + *piece + QLatin1Char(')');
        }
        return condition + QLatin1Char(')');
    }

    static const char* const kOperators[] = {">=", ">", "<=", "<", "$"};
    QString op = QStringLiteral("=");
    QString value = typed;
    for (const char* mark : kOperators) {
        const QLatin1String m(mark);
        if (typed.startsWith(m)) {
            op = m;
            value = typed.mid(m.size(), kValueLimit);
            break;
        }
    }
    const std::optional<QString> literal = quoteFilterValue(inCapitals(value));
    if (!literal) return std::nullopt;
    const QString field = QStringLiteral("UPPER(") + fieldExpression + QLatin1Char(')');
    if (op == QLatin1String("$")) return *literal + op + field;
    return field + op + *literal;
}

std::optional<QString> buildFilterExpression(const FilterQuery& query, const QString& globalTagId) {
    QString expression;
    QString joiner;
    for (FilterBox box : kBuildOrder) {
        const QString& typed = query[box];
        if (typed.trimmed().isEmpty()) continue;
        const std::optional<QString> condition =
            filterCondition(QLatin1String(filterBox(box).expression), typed);
        if (!condition) return std::nullopt;
        expression += joiner + *condition;
        joiner = QStringLiteral(" and ");
    }
    if (query.tagged) {
        const std::optional<QString> id = quoteFilterValue(globalTagId);
        if (!id) return std::nullopt;
        expression += joiner + QStringLiteral("(UPPER(TAG)=") + *id + QLatin1Char(')');
    }
    if (!expression.isEmpty() && query.reverse) {
        expression = QStringLiteral("(!(") + expression + QStringLiteral("))");
    }
    return expression;
}

QString engineQuery(const QString& filterExpression) {
    if (filterExpression.isEmpty()) return QLatin1String(kNotDeleted);
    return filterExpression + QStringLiteral(".and. ") + QLatin1String(kNotDeleted);
}

void AddressFilter::clear() {
    query_.clear();
    expression_.clear();
}

QString unholdableValueMessage(const FilterQuery& query, const xbase::CodePage& codePage) {
    for (FilterBox box : kBuildOrder) {
        const QString& typed = query[box];
        const QList<uint> characters = typed.toUcs4();
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const char32_t c = characters[i];
            std::string utf8;
            xbase::appendUtf8(utf8, c);
            std::string bytes;
            if (codePage.fromUtf8(utf8, bytes)) continue;
            return QStringLiteral("The filter value \"") + typed + QStringLiteral("\" for ") +
                   QLatin1String(filterBox(box).label).trimmed() + QStringLiteral(" holds \"") +
                   QString::fromUcs4(&c, 1) + QStringLiteral("\" at position ") +
                   QString::number(i + 1) + QStringLiteral(", which code page ") +
                   QLatin1String(codePage.name()) + QStringLiteral(" cannot hold.");
        }
    }
    return {};
}

std::uint32_t AddressFilter::drop(xbase::Table& table, const QString& message) {
    const FilterQuery refused = query_;
    clear();
    table.setQuery(kNotDeleted);
    if (message.isEmpty()) return 0;
    // A Test and then Ok refuse the same values: told once.
    if (refused_ != refused) inform(message);
    refused_ = refused;
    return 0;
}

std::uint32_t AddressFilter::apply(xbase::Table& table, const QString& globalTagId) {
    BusyCursor busy;
    const QString unholdable = unholdableValueMessage(query_, table.codePage());
    if (!unholdable.isEmpty()) return drop(table, unholdable);
    const std::optional<QString> built = buildFilterExpression(query_, globalTagId);
    if (!built) return drop(table, QLatin1String(kUnquotableMessage));
    expression_ = *built;
    if (expression_.isEmpty()) {
        table.setQuery(kNotDeleted);
        return 0;
    }
    // The whole query, with ".and. !ISDEL", must fit the engine.
    if (expression_.size() + 12 > kQueryLimit)
        return drop(table, QLatin1String(kTooComplexMessage));
    try {
        table.setQuery(engineQuery(expression_).toStdString());
    } catch (const xbase::Error& e) {
        return drop(table, QString::fromUtf8(e.what()));
    }
    const std::uint32_t count = table.queryCount();
    if (count == 0) return drop(table, {});
    return count;
}

QString filterStatusText(bool fileOpen, bool filtered, std::uint32_t count) {
    if (!fileOpen) return {};
    if (filtered) return QString::number(count) + QStringLiteral(" filter matches");
    if (count == 0) return QStringLiteral("No records");
    return QString::number(count) + QStringLiteral(" records (no filter)");
}

}  // namespace vm
