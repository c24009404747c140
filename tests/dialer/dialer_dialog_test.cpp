// The Dial Phone Number window driven through its controls, and the main
// window's command that opens it on the current record.
#include "dialer/dialer_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/data_root.h"
#include "core/ini_file.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "dialer/dialer_entry.h"
#include "dialer/pty_pair.h"

using namespace vm;
using namespace std::chrono_literals;
using test::child;

namespace {

QString text(QWidget& dialog, const char* name) {
    QLineEdit* edit = child<QLineEdit>(dialog, name);
    return edit ? edit->text() : QString();
}

bool checked(QWidget& dialog, const char* name) {
    auto* button = child<QAbstractButton>(dialog, name);
    return button && button->isChecked();
}

// A click on a radio button's indicator (it takes clicks on its indicator
// and caption only).
void choose(QWidget& dialog, const char* name) {
    auto* button = child<QAbstractButton>(dialog, name);
    if (button) QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

}  // namespace

TEST(DialerDialog, DialsWithTheChoicesAndOffersThemAgain) {
    if (!test::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
    test::SocatPair pair;
    ASSERT_TRUE(pair.ready());
    QTemporaryDir dir;
    const QString ini = dir.filePath("VELMON.ini");
    ASSERT_TRUE(IniFile(ini).writeString("Dialing", "COM2", pair.modemEnd));
    ASSERT_TRUE(IniFile(ini).writeString("Dialing", "Init", "&F"));
    {
        TVLDialer dialer(ini, QStringLiteral("555-0100"));
        dialer.dialer().pause = [](std::chrono::milliseconds) {};
        dialer.show();
        EXPECT_EQ(QStringLiteral("Dial Phone Number"), dialer.windowTitle());
        EXPECT_EQ(QStringLiteral("555-0100"), text(dialer, "Number"));
        EXPECT_EQ(QStringLiteral("&F"), text(dialer, "SetupString"));
        EXPECT_TRUE(checked(dialer, "Port0"));
        EXPECT_TRUE(checked(dialer, "ToneOrPulse0"));

        child<QLineEdit>(dialer, "prefix")->setText(QStringLiteral("9"));
        choose(dialer, "Port1");
        choose(dialer, "ToneOrPulse1");
        MessageScript messages;
        test::clickButton(dialer, "DialButton");
        EXPECT_EQ(DialOutcome::Dialed, dialer.lastOutcome());
        const QByteArray expected = "AT&F\r\nATDP95550100\r\nATH\r\n";
        EXPECT_EQ(expected, pair.read(expected.size(), 2s));
        EXPECT_EQ(QStringList{"Pick up phone"}, messages.texts());
        EXPECT_TRUE(dialer.isVisible()) << "the window stays open to dial again";
        EXPECT_FALSE(child<QWidget>(dialer, "HelpButton")->isVisible());
    }
    DialingSettings saved;
    saved.prefix = QStringLiteral("9");
    saved.init = QStringLiteral("&F");
    saved.port = 1;
    saved.method = 1;
    EXPECT_EQ(saved, Settings(ini).dialing());
    TVLDialer again(ini, QString());
    EXPECT_EQ(QStringLiteral("9"), text(again, "prefix"));
    EXPECT_TRUE(checked(again, "Port1"));
    EXPECT_TRUE(checked(again, "ToneOrPulse1"));
}

TEST(DialerDialog, SettingsAreSavedWhenTheDialFails) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("VELMON.ini");
    ASSERT_TRUE(IniFile(ini).writeString("Dialing", "COM4", dir.filePath("missing")));
    TVLDialer dialer(ini, QStringLiteral("5550100"));
    dialer.show();
    choose(dialer, "Port3");
    MessageScript messages;
    test::clickButton(dialer, "DialButton");
    EXPECT_EQ(DialOutcome::PortUnavailable, dialer.lastOutcome());
    ASSERT_EQ(1u, messages.texts().size());
    EXPECT_TRUE(messages.texts()[0].startsWith("Unable to open COM4"));
    EXPECT_EQ(3, Settings(ini).dialing().port);
}

TEST(DialerEntry, OpensOnTheRecordsFirstOrSecondNumber) {
    QTemporaryDir dir;
    DataRoot root(dir.path());
    ASSERT_TRUE(root.ensureDirectories());
    const QString file = test::makeAddressFile(root.dataDir() + "/add0001.DBF", {"Adams"});
    std::optional<xbase::Table> table = address_file::openTableFile(file);
    ASSERT_TRUE(table);
    table->first();
    table->setString("PHONE", "555-0100");
    table->setString("PHONE2", "555-0199");
    table->commit();

    for (auto [line, number] :
         {std::pair{PhoneLine::Phone1, "555-0100"}, std::pair{PhoneLine::Phone2, "555-0199"}}) {
        test::ScriptedRunner runner;
        QString shown;
        bool dialer = false;
        runner.steps.push_back([&](QDialog& dialog) {
            dialer = dynamic_cast<TVLDialer*>(&dialog) != nullptr;
            shown = text(dialog, "Number");
            return false;
        });
        showDialer(root, &*table, line, nullptr);
        EXPECT_TRUE(dialer);
        EXPECT_EQ(QString::fromLatin1(number), shown);
    }
}
