// From the Envelopes command to the files: New asks for the size, the
// design window draws on an envelope of that size, Save stores the row and
// its layout file; the command does nothing without records, and says so
// when the envelope table cannot be had.
#include "envelopes/envelopes_entry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/system_tables.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "envelopes/envelope_design_screen.h"
#include "envelopes/envelope_store.h"
#include "labels/address_table_fixture.h"
#include "xbase/table.h"

using namespace vm;
using test::clickButton;

TEST(EnvelopesEntry, NewMonarchEnvelopeDrawnAndSaved) {
    QTemporaryDir home;
    const DataRoot root(home.path());
    MessageScript messages(true);
    ASSERT_TRUE(populateDataRoot(root));
    std::optional<xbase::Table> addresses = test::addressTable(home, {"Cole", "Dunn"});
    ASSERT_TRUE(addresses);
    test::ScriptedRunner runner;
    QSize designed;
    runner.steps = {
        [](QDialog& list) {  // Print Envelope: New, then close
            clickButton(list, "NewButton");
            return true;
        },
        [](QDialog& sizes) {  // Envelope Size: Monarch
            sizes.findChild<QListWidget*>(QStringLiteral("ListOfSizes"))->setCurrentRow(14);
            clickButton(sizes, "OkButton");
            return sizes.result() == QDialog::Accepted;
        },
        [&](QDialog& dialog) {  // the design window: one rectangle, Save
            auto& screen = dynamic_cast<TEnvelopeDesignScreen&>(dialog);
            screen.show();
            QCoreApplication::processEvents();
            designed = screen.surface().size();
            clickButton(screen, "DrawRectanglebutton");
            QTest::mousePress(&screen.surface(), Qt::LeftButton, {}, QPoint(30, 30));
            QTest::mouseRelease(&screen.surface(), Qt::LeftButton, {}, QPoint(30, 30));
            clickButton(screen, "SaveButton");
            return screen.result() == QDialog::Accepted;
        },
    };
    showEnvelopes(root, &*addresses, false, nullptr);
    EXPECT_EQ(
        (QStringList{"vm::TVLEnvelopes", "vm::TChooseEnvelopeLayout", "vm::TEnvelopeDesignScreen"}),
        runner.opened);
    EXPECT_EQ(QSize(720, 372), designed);  // 7.5 x 3.875 inches

    std::optional<xbase::Table> table;
    ASSERT_TRUE(openSystemTable(root, SystemTable::Envelope, table));
    table->first();
    const EnvelopeLayout stored = readEnvelopeLayout(*table);
    EXPECT_EQ(QStringLiteral("<New envelope>"), stored.description);
    EXPECT_EQ(37, stored.paperNumber);
    EXPECT_EQ(QStringLiteral("BIN00001.E"), stored.layoutFile);
    EXPECT_TRUE(QFileInfo::exists(QDir(root.sysdataDir()).filePath(stored.layoutFile)));
}

TEST(EnvelopesEntry, NothingOpensWithoutRecordsOrWithoutTheEnvelopeTable) {
    QTemporaryDir home;
    const DataRoot root(home.path());
    MessageScript messages(true);
    ASSERT_TRUE(populateDataRoot(root));
    test::ScriptedRunner runner;
    std::optional<xbase::Table> empty = test::addressTable(home, {});
    ASSERT_TRUE(empty);
    showEnvelopes(root, &*empty, false, nullptr);
    showEnvelopes(root, nullptr, false, nullptr);
    EXPECT_TRUE(runner.opened.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());

    // A file in the way of ENVELOPE.DBF that is no table.
    QTemporaryDir other;
    std::optional<xbase::Table> addresses = test::addressTable(other, {"Cole"});
    ASSERT_TRUE(addresses);
    QFile envelope(QDir(root.sysdataDir()).filePath(QStringLiteral("ENVELOPE.DBF")));
    ASSERT_TRUE(envelope.open(QIODevice::WriteOnly | QIODevice::Truncate));
    envelope.write("not a table");
    envelope.close();
    showEnvelopes(root, &*addresses, false, nullptr);
    EXPECT_TRUE(runner.opened.isEmpty());
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral("ENVELOPE.DBF")))
        << messages.texts().join(QLatin1Char('\n')).toStdString();
}
