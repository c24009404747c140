#include "core/command_scope.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "core/address_file.h"
#include "core/messages.h"
#include "test_support.h"

using namespace vm;

TEST(CommandScope, GivesBackRecordQueryOrderPrinterAndTheWindowsSwitches) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dbf");
    {
        MessageScript quiet;
        ASSERT_TRUE(address_file::create(path, NewFileWidths()));
    }
    std::optional<xbase::Table> table = address_file::openTableFile(path);
    ASSERT_TRUE(table);
    for (const char* name : {"Cole", "Adams", "Baker"}) {
        table->append();
        table->setString("LNAME", name);
        table->commit();
    }
    table->setOrder("LNAME");
    table->setQuery("!ISDEL");
    table->go(3);

    QStringList calls;
    QString printer = "Office";
    CommandHooks hooks{[&] { calls << "suspend"; }, [&] { calls << "resume"; },
                       [&](bool on) { calls << (on ? "events on" : "events off"); },
                       [&] { return printer; }, [&](const QString& p) { printer = p; }};
    try {
        CommandScope scope(&*table, hooks);
        EXPECT_EQ(calls, QStringList({"suspend", "events off"}));
        // What a dialog might do to the borrowed table and printer.
        table->setOrder("FNAME");
        table->setQuery("ISDEL");
        table->go(1);
        printer = "PDF file";
        throw std::runtime_error("the dialog failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(calls, QStringList({"suspend", "events off", "events on", "resume"}));
    EXPECT_EQ(table->orderTag(), "LNAME");
    EXPECT_EQ(table->query(), "!ISDEL");
    EXPECT_EQ(table->recNo(), 3u);
    EXPECT_EQ(printer, "Office");

    // A record the command removed: the first one of the order instead.
    {
        CommandScope scope(&*table, {});
        table->deleteRecord();
        table->pack();
    }
    EXPECT_FALSE(table->eof());
    EXPECT_EQ(table->getString("LNAME"), "Adams");
}
