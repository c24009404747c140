#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace xbase {
class CodePage;
class Table;
}  // namespace xbase

namespace vm {

// The eighteen filter boxes, in the order of their lines in a filter file.
enum class FilterBox {
    Last,
    First,
    Title,
    Org,
    Street,
    Street2,
    Zip,
    City,
    State,
    Country,
    Phone,
    Phone2,
    Fax,
    Email,
    Date,
    Codes,
    User1,
    User2,
};
inline constexpr int kFilterBoxCount = 18;

struct FilterBoxInfo {
    FilterBox box;
    const char* field;       // the address field the box shows in the main window
    const char* expression;  // what its condition compares
    const char* label;       // the main window's caption for that field
};
// In filter-file order.
const std::array<FilterBoxInfo, kFilterBoxCount>& filterBoxes();
const FilterBoxInfo& filterBox(FilterBox box);

// What the user typed into the filter dialog: one text per box and the two
// flags. The main window owns one for the whole run, so the filter survives
// a change of file.
struct FilterQuery {
    std::array<QString, kFilterBoxCount> values;
    bool tagged = false;   // only tagged records
    bool reverse = false;  // records that do not match

    QString& operator[](FilterBox box) { return values[static_cast<int>(box)]; }
    const QString& operator[](FilterBox box) const { return values[static_cast<int>(box)]; }
    void clear() { *this = FilterQuery(); }
    bool operator==(const FilterQuery&) const = default;
};

// The engine's limit on the length of a query text.
inline constexpr int kQueryLimit = 255;
inline constexpr const char* kNotDeleted = "!ISDEL";
inline constexpr const char* kTooComplexMessage =
    "Sorry - filter is too complex.Please simplify it.";
inline constexpr const char* kUnquotableMessage =
    "Sorry - a filter value cannot contain \", ' and ] all together.Please change it.";

// The value as a text literal of the engine, between delimiters it does not
// contain; nothing when no delimiter the engine reads fits.
std::optional<QString> quoteFilterValue(const QString& value);

// The condition of one box: `fieldExpression` compared with what was typed
// (alternatives with ";", all of them with "+", not with "^"; a leading
// ">=", ">", "<=", "<" or "$"). Nothing when a value cannot be quoted.
std::optional<QString> filterCondition(const QString& fieldExpression, const QString& typed);

// The filter expression: the boxes' conditions joined with " and ", then the
// tagged condition, the whole negated for Reverse. Empty: no filter.
// Nothing when a typed value cannot be quoted.
std::optional<QString> buildFilterExpression(const FilterQuery& query, const QString& globalTagId);

// Why the file cannot take a typed value: the first character of any box
// that the code page cannot hold, named with the value and its position in
// what was typed. Empty when every value can be held.
QString unholdableValueMessage(const FilterQuery& query, const xbase::CodePage& codePage);

// What the engine query is for a filter expression: it never lets a record
// marked deleted through.
QString engineQuery(const QString& filterExpression);

// The filter the main window holds: the query values and the expression
// built from them at the last apply.
class AddressFilter {
public:
    FilterQuery& query() { return query_; }
    const FilterQuery& query() const { return query_; }
    void setQuery(const FilterQuery& query) { query_ = query; }
    const QString& expression() const { return expression_; }
    bool isSet() const { return !expression_.isEmpty(); }

    // Empties the values, the flags and the expression (the engine query is
    // left to the next apply).
    void clear();
    // Lets the next refusal be told again; until then a refusal of the same
    // values (a Test, then Ok) is told once.
    void forgetRefusal() { refused_.reset(); }

    // Builds the expression and sets the table's query from it; returns the
    // number of matching records, 0 when no filter remains. A filter the
    // engine cannot take (too long, a value that cannot be quoted, one the
    // engine refuses) is reported and dropped with the values; one that
    // matches nothing is dropped without a word.
    std::uint32_t apply(xbase::Table& table, const QString& globalTagId);

private:
    std::uint32_t drop(xbase::Table& table, const QString& message);

    FilterQuery query_;
    QString expression_;
    std::optional<FilterQuery> refused_;  // the values last refused with a message
};

// The right panel of the status line. `count` is the engine's query count.
QString filterStatusText(bool fileOpen, bool filtered, std::uint32_t count);

}  // namespace vm
