// labels list and labels stocks: the setups and the templates of a sysdata
// folder as CSV, and clear errors for what is missing or misspelt.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <sstream>

#include "cli/cli_run.h"
#include "core/system_tables.h"
#include "labels/label_setup_store.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

namespace vm::cli {
namespace {

using test::Result;
using test::runCli;

class LabelCommands : public testing::Test {
protected:
    void SetUp() override {
        xbase::Table setups = xbase::Table::create(dir_.filePath("LABEL.DBF").toStdString(),
                                                   systemTable(SystemTable::Label).fields);
        LabelSetup first = LabelSetup::defaults();
        first.description = QStringLiteral("Members, all");
        first.layoutFile = QStringLiteral("BIN00001.L");
        LabelSetup typed = withUserDefinedStock(LabelSetup::defaults());
        typed.description = QStringLiteral("Big");
        typed.labelHeight = 1.5;
        for (const LabelSetup& s : {first, typed}) {
            setups.append();
            writeLabelSetup(setups, s);
            setups.commit();
        }
        setups.createIndex({{"DESCRIPT", "UPPER(descript)"}});
        setups.close();

        xbase::Table stocks = xbase::Table::create(dir_.filePath("LBLTPL.DBF").toStdString(),
                                                   systemTable(SystemTable::LabelTemplate).fields);
        for (const char* maker : {"AVERY", "HERMA", "AVERY"}) {
            stocks.append();
            stocks.setString("DESCRIPT", std::string(maker) + (stocks.recNo() == 3 ? " 8160" : " 4226"));
            stocks.setString("MANUFAC", maker);
            stocks.setNumber(stocks.requireField("LBLWIDTH"), 2.625);
            stocks.commit();
        }
        stocks.close();
    }
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(LabelCommands, SetupsAndStocksAsCsv) {
    const std::string dir = dir_.path().toStdString();
    Result r = runCli({"labels", "list", "--sysdata", dir});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("Description,Stock,Height,Width,Across,Down,Layout file\r\n"
              "Big,[User Defined],1.500,2.625,3,10,\r\n"
              "\"Members, all\",Avery 5160  Address,1.000,2.625,3,10,BIN00001.L\r\n",
              r.out);
    r = runCli({"labels", "stocks", "--sysdata", dir, "--maker", "avery"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("Description,Maker,Printer,Product,Height,Width,Across,Down,Paper\r\n"
              "AVERY 4226,AVERY,,,0.000,2.625,0,0,\r\n"
              "AVERY 8160,AVERY,,,0.000,2.625,0,0,\r\n",
              r.out);
    r = runCli({"labels", "stocks", "--sysdata", dir, "--search", "4226"});
    EXPECT_EQ(3, std::count(r.out.begin(), r.out.end(), '\n')) << r.out;
}

TEST_F(LabelCommands, MistakesAreSaid) {
    const std::string dir = dir_.path().toStdString();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"labels"}, "velmontra-cli: labels needs list or stocks\n"},
        {{"labels", "print"}, "velmontra-cli: labels takes list or stocks, not print\n"},
        {{"labels", "list", "--maker", "X"}, "velmontra-cli: unknown option --maker for labels list\n"},
        {{"labels", "stocks", "--sysdata"}, "velmontra-cli: --sysdata needs a value\n"},
        {{"labels", "list", "--sysdata", dir + "/none"},
         "velmontra-cli: no LABEL.DBF in " + dir + "/none\n"},
    };
    for (const auto& [args, error] : cases) {
        const Result r = runCli(args);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(error, r.err);
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace vm::cli
