#include "help/getting_started.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"

using namespace vm;

namespace {

TEST(GettingStartedTopic, LinksOpenTheirTopicsInAnyCase) {
    struct Case {
        const char* text;
        int topic;
    };
    const Case cases[] = {{"NEW", 1037},
                          {"dbase", 1021},
                          {"Ascii", 1023},
                          {"add", 1030},
                          {"Change", 1030},
                          {"FIND", 1026},
                          {"delete", 2099},
                          {"Technical Support", 1015},
                          {"frequently asked questions", 2098},
                          {"NEWS", 0},
                          {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.topic, gettingStartedTopic(QString::fromLatin1(c.text))) << c.text;
    }
}

TEST(GettingStartedWindow, SwitchComesFromAndGoesToTheSettings) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VELMON.ini"));
    MessageScript quiet;
    ASSERT_TRUE(Settings(file).writeGettingStartedHidden(true));
    {
        TGettingStarted window(file);
        auto* hide = window.findChild<QCheckBox*>(QStringLiteral("HideCheck"));
        EXPECT_EQ(QStringLiteral("Do not show this screen at start up"), hide->text());
        EXPECT_TRUE(hide->isChecked());
        hide->setChecked(false);
        window.accept();
    }
    EXPECT_FALSE(Settings(file).gettingStartedHidden());
}

TEST(GettingStartedWindow, OnlyKnownLinksAskForHelp) {
    QTemporaryDir dir;
    MessageScript quiet;
    TGettingStarted window(dir.filePath(QStringLiteral("VELMON.ini")));
    QSignalSpy spy(&window, &TGettingStarted::helpRequested);
    window.followLink(QStringLiteral("elsewhere"));
    window.followLink(QStringLiteral("Find"));
    ASSERT_EQ(1, spy.count());
    EXPECT_EQ(1026, spy.at(0).at(0).toInt());
}

}  // namespace
