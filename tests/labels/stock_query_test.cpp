// Where the stock lists start for a setup, and the query they make.
#include "labels/stock_query.h"

#include <gtest/gtest.h>

using namespace vm;

TEST(StockSelection, ListsStartFromTheSetup) {
    const QStringList makers =
        StockSelection::makerEntries({"AVERY", "HERMA", "COSTAR", "DYMO", "HERMA"});
    EXPECT_EQ((QStringList{"Avery Laserjet", "Avery Inkjet", "Avery Dot Matrix",
                           "Costar LabelPrinter", "All Makers", "DYMO", "HERMA"}),
              makers);
    const auto start = [&](const char* maker, const char* printer, const char* product) {
        LabelSetup s;
        s.manufacturer = QLatin1String(maker);
        s.printer = QLatin1String(printer);
        s.productType = QLatin1String(product);
        const StockSelection sel = StockSelection::forSetup(s, makers);
        return (sel.maker + " | " + sel.product + (sel.preselect ? "" : " | none")).toStdString();
    };
    EXPECT_EQ("Avery Inkjet | Card Products", start("avery", "IJ", "CARD PRODUCTS"));
    EXPECT_EQ("Avery Dot Matrix | All", start("AVERY", "DM", "LABELS"));
    EXPECT_EQ("Costar LabelPrinter | All", start("COSTAR", "LP", ""));
    EXPECT_EQ("Avery Laserjet | Address/Shipping Labels | none", start("USER", "", ""));
    EXPECT_EQ("Avery Laserjet | Miscellaneous", start("NEBS", "LJ", "miscellaneous"));
    EXPECT_EQ("HERMA | All", start("HERMA", "LJ", ""));
}

TEST(StockSelection, QueryJoinsItsParts) {
    const struct {
        const char* maker;
        const char* product;
        bool european;
        const char* query;
    } cases[] = {
        {"Avery Laserjet", "Address/Shipping Labels", false,
         R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="LJ"  and  UPPER(PRODTYPE)="ADDRESS/SHIPPING LABELS" )"},
        {"Costar LabelPrinter", "All", true,
         R"( UPPER(manufac)="COSTAR"  and  UPPER(printer)="LP"  and  ("A4"$UPPER(PAPERSIZE) OR "A5"$UPPER(PAPERSIZE)))"},
        {"All Makers", "All", false, ""},
        {"HERMA", "Index Products", false,
         R"( UPPER(manufac)="HERMA"  and  UPPER(PRODTYPE)="INDEX PRODUCTS" )"},
    };
    for (const auto& c : cases) {
        const StockSelection s{QLatin1String(c.maker), QLatin1String(c.product), c.european};
        EXPECT_EQ(std::string(c.query), s.query().toStdString()) << c.maker;
    }
}
