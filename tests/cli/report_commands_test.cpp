// reports list and reports print: the user's reports of a sysdata folder as
// CSV, a user's report and a built-in one written to PDF, and the arguments
// refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cli/cli_run.h"
#include "core/system_tables.h"
#include "labels/address_table_fixture.h"
#include "layout/single_labels.h"
#include "print/pdf_probe.h"
#include "reports/report_layout.h"
#include "reports/report_store.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

namespace vm::cli {
namespace {

using test::runCli;

class ReportCommands : public testing::Test {
protected:
    void SetUp() override {
        xbase::Table table = xbase::Table::create(dir_.filePath("REPORT.DBF").toStdString(),
                                                  systemTable(SystemTable::Report).fields);
        table.createIndex({{"DESCRIPT", "UPPER(descript)"}});
        table.setOrder(1);
        ReportStore store(table, dir_.path());
        ReportDefinition phones;
        phones.description = QStringLiteral("Phone list");
        ASSERT_TRUE(store
                        .save(std::nullopt, phones,
                              [](const QString& path) {
                                  TGPDLabel name;
                                  name.setDataFieldName(QStringLiteral("LNAME"));
                                  name.setDataFieldDescript(QStringLiteral("Last Name"));
                                  name.setBounds(0, 2, 200, 18);
                                  ReportSettings settings = ReportSettings::newReport();
                                  settings.setPage(ReportPaperKind::A4, true);
                                  const FilerOutcome out = saveReportLayout(
                                      path, {TGLabelObjectFiler::ObjectRefs{}, {&name}, {}},
                                      settings);
                                  return StoreOutcome{out.ok, out.message};
                              })
                        .ok);
        auto address = vm::test::addressTable(
            dir_, {QStringLiteral("Carter"), QStringLiteral("Adams"), QStringLiteral("Gone")});
        ASSERT_TRUE(address);
        address->go(vm::test::recordOf(*address, QStringLiteral("Gone")));
        address->setLogical(address->requireField("ISDEL"), true);
        address->commit();
        address_ = dir_.filePath("add0001.dbf").toStdString();
    }
    std::vector<std::string> print(std::vector<std::string> extra) const {
        std::vector<std::string> args{
            "reports", "print", address_, "--sysdata", dir_.path().toStdString(), "--pdf", pdf()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string pdf() const { return dir_.filePath("out.pdf").toStdString(); }
    QStringList wordsOfPage(int page) const {
        QStringList words;
        for (const auto& w : vm::test::PdfProbe(QString::fromStdString(pdf())).words()) {
            if (w.page == page) words << w.text;
        }
        return words;
    }

    QTemporaryDir dir_;
    std::string address_;
};

}  // namespace

TEST_F(ReportCommands, ListsTheReportsAsCsv) {
    const auto result = runCli({"reports", "list", "--sysdata", dir_.path().toStdString()});
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ(
        "Description,Layout,Layout file\r\nPhone list,\"Letter Size, Portrait\","
        "BIN00001.R\r\n",
        result.out);
}

TEST_F(ReportCommands, PrintsAUsersReportAndABuiltInOneWithoutFlaggedRecords) {
    if (!vm::test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler-utils missing";
    auto result = runCli(print({"--report", "PHONE LIST", "--order", "Last Name"}));
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("2 records on 1 pages"));
    const vm::test::PdfProbe probe(QString::fromStdString(pdf()));
    EXPECT_EQ(QStringLiteral("842 x 595 pts (A4)"), probe.info("Page size"));
    EXPECT_EQ((QStringList{"Adams", "Carter"}), wordsOfPage(1));

    result = runCli(print({"--builtin", "2", "--title", "Members"}));
    ASSERT_EQ(0, result.status) << result.err;
    const QStringList words = wordsOfPage(1);
    EXPECT_TRUE(words.contains("Members"));
    EXPECT_TRUE(words.contains("Adams,"));
    EXPECT_FALSE(words.contains("Gone,"));
}

TEST_F(ReportCommands, RefusesWhatItCannotPrint) {
    const struct {
        std::vector<std::string> extra;
        const char* message;
    } cases[] = {
        {{"--report", "Invoices"}, "no report \"Invoices\""},
        {{"--builtin", "5"}, "from 1 to 4"},
        {{"--builtin", "1", "--report", "Phone list"}, "either --report"},
        {{}, "either --report"},
        {{"--builtin", "1", "--order", "Zip"}, "--order does not apply"},
        {{"--report", "Phone list", "--memo"}, "for built-in reports"},
    };
    for (const auto& c : cases) {
        const auto result = runCli(print(c.extra));
        EXPECT_EQ(1, result.status) << c.message;
        EXPECT_NE(std::string::npos, result.err.find(c.message)) << result.err;
    }
}

}  // namespace vm::cli
