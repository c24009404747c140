// labels list and labels stocks: the setups and the templates of a sysdata
// folder as CSV, and clear errors for what is missing or misspelt.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

TEST_F(LabelCommands, PrintWritesThePdfAndRefusesWhatCannotPrint) {
    const std::string dir = dir_.path().toStdString();
    {
        xbase::Table addresses = xbase::Table::create(dir + "/ADDR.DBF",
            {{"LNAME", xbase::FieldType::Character, 20, 0}, {"ZIP", xbase::FieldType::Character, 10, 0},
             {"STREET", xbase::FieldType::Character, 30, 0}});
        for (const char* name : {"Moreau", "Baker", "Lee", "Ngata"}) {
            addresses.append();
            addresses.setString("LNAME", name);
            addresses.setString("ZIP", "45402-1235");
            addresses.commit();
        }
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(BUILD_SYSDATA "/BIN00001.L"), dir_.filePath("BIN00001.L")));
    const std::string pdf = dir + "/out.pdf";
    const std::vector<std::string> base = {"labels", "print", dir + "/ADDR.DBF", "--sysdata", dir,
                                           "--pdf", pdf};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args);
    };
    Result r = with({"--setup", "members, ALL", "--skip", "0,1", "--copies", "2"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("8 labels of 4 records written to " + pdf)) << r.err;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));

    r = with({"--setup", "Members, all", "--presort"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos,
              r.err.find("4 labels of 4 records written to " + pdf +
                         " in presort order, 1 group headings, 0 records under \"** Unknown\""))
        << r.err;

    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--setup", "Members, all", "--presort", "--order", "Zip"}, "--presort sets the order itself"},
        {{"--setup", "Nobody"}, "no label setup \"Nobody\""},
        {{"--setup", "Big"}, "Label definition file has been removed from the sysdata directory"},
        {{"--setup", "Members, all", "--skip", "30"}, "--skip takes positions 0 to 29, not \"30\""},
        {{"--setup", "Members, all", "--copies", "0"}, "--copies takes 1 to 99"},
        {{"--setup", "Members, all", "--order", "Shoe Size"}, "no sort order Shoe Size"},
    };
    QFile::remove(QString::fromStdString(pdf));
    for (const auto& [extra, error] : refused) {
        r = with(extra);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("velmontra-cli: " + error + "\n", r.err);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf))) << "no output from a refused run";
    std::string all = "0";
    for (int p = 1; p < 30; ++p) all += "," + std::to_string(p);
    r = with({"--setup", "Members, all", "--skip", all});
    EXPECT_EQ("velmontra-cli: You must select at least one card to print\n", r.err);
}

TEST_F(LabelCommands, MistakesAreSaid) {
    const std::string dir = dir_.path().toStdString();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"labels"}, "velmontra-cli: labels needs list, stocks or print\n"},
        {{"labels", "show"}, "velmontra-cli: labels takes list, stocks or print, not show\n"},
        {{"labels", "print", "A.DBF", "--pdf", "x.pdf"},
         "velmontra-cli: labels print needs --setup DESCRIPTION\n"},
        {{"labels", "list", "--maker", "X"}, "velmontra-cli: labels list does not take --maker\n"},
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
