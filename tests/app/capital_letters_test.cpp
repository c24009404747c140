// Filters, Search and the duplicate check put text in capitals by the code
// page's rule, as the index keys and UPPER() do: ß and µ stay themselves.
#include <gtest/gtest.h>

#include "core/capitals.h"
#include "core/messages.h"
#include "filters/filter_address_file.h"
#include "filters/filter_query.h"
#include "records/record_lookup.h"
#include "records/sort_orders.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

using namespace vm;
using namespace vm::test;

namespace {

const std::vector<Record> kPeople = {
    {{QStringLiteral("LNAME"), QStringLiteral("Weiß")},
     {QStringLiteral("FNAME"), QStringLiteral("Jürgen")},
     {QStringLiteral("STREET"), QStringLiteral("Hauptstraße 5")},
     {QStringLiteral("CODES"), QStringLiteral("Aµ")}},
    {{QStringLiteral("LNAME"), QStringLiteral("Weiss")},
     {QStringLiteral("FNAME"), QStringLiteral("Anna")},
     {QStringLiteral("STREET"), QStringLiteral("Hauptstrasse 7")},
     {QStringLiteral("CODES"), QStringLiteral("B")}},
};

TEST(CapitalLetters, FollowTheCodePage) {
    const auto& cp1252 = xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
    EXPECT_EQ(QStringLiteral("STRAßE µ ÉÈ"), inCapitals(QStringLiteral("straße µ éè"), cp1252));
    // A letter the code page cannot hold stays for the engine to name.
    EXPECT_EQ(QStringLiteral("łÓDź"), inCapitals(QStringLiteral("łódź"), cp1252));
}

TEST(CapitalLetters, FilterFindsSharpSAndMicro) {
    struct Case {
        FilterBox box;
        const char* typed;
        QStringList shown;
    };
    const Case cases[] = {
        {FilterBox::Street, "Hauptstraße 5", {QStringLiteral("Weiß")}},
        {FilterBox::Street, "hauptstrasse 7", {QStringLiteral("Weiss")}},
        {FilterBox::Last, "weiß", {QStringLiteral("Weiß")}},
        {FilterBox::Codes, "$µ", {QStringLiteral("Weiß")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageScript script;
        FilterAddressFile file(kPeople);
        AddressFilter filter;
        filter.query()[c.box] = QString::fromUtf8(c.typed);
        EXPECT_EQ(static_cast<std::uint32_t>(c.shown.size()), filter.apply(file.table(), {}));
        EXPECT_EQ(c.shown, file.shown());
        EXPECT_TRUE(script.shown().empty()) << script.texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST(CapitalLetters, SearchAndDuplicateCheckFindSharpS) {
    MessageScript script;
    FilterAddressFile file(kPeople);
    xbase::Table& table = file.table();
    table.setOrder("LNAME");
    ASSERT_TRUE(searchOrder(table, QStringLiteral("weiß")));
    EXPECT_EQ("Weiß", table.getString("LNAME"));
    ASSERT_TRUE(searchOrder(table, QStringLiteral("weiss")));
    EXPECT_EQ("Weiss", table.getString("LNAME"));

    const std::optional<std::uint32_t> duplicate =
        findDuplicate(table, QStringLiteral("jürgen"), QStringLiteral("weiß"));
    ASSERT_TRUE(duplicate);
    table.go(*duplicate);
    EXPECT_EQ("Jürgen", table.getString("FNAME"));
    EXPECT_FALSE(findDuplicate(table, QStringLiteral("jürgen"), QStringLiteral("weiss")));
    EXPECT_TRUE(script.shown().empty());
}

}  // namespace
