#include "core/whats_this.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWhatsThis>
#include <QWhatsThisClickedEvent>
#include <vector>

#include "core/help_calls.h"
#include "core/topic_recorder.h"
#include "core/preferences_dialog.h"
#include "test_support.h"

using namespace vm;
using vm::test::TopicRecorder;

namespace {

const QString kLink = QStringLiteral("Click here or press F1 for more...");

// A window with two named controls.
class WhatsThisFixture : public ::testing::Test {
protected:
    QWidget window;
    QLineEdit* name = new QLineEdit(&window);
    QCheckBox* tagged = new QCheckBox(&window);

    void SetUp() override {
        name->setObjectName("LastName");
        tagged->setObjectName("Tagged");
    }

    static bool popupShown() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QWhatsThat") && top->isVisible()) return true;
        }
        return false;
    }
};

TEST_F(WhatsThisFixture, NamedControlsGetTheirTextAndTheMenu) {
    installWhatsThis(&window,
                     {{"LastName", "The person's last name."},
                      {"Tagged", "Only <tagged> records\nare kept."},
                      {"NoSuchControl", "Nothing to attach to."}},
                     1033);

    EXPECT_TRUE(name->whatsThis().contains("The person's last name."));
    EXPECT_TRUE(name->whatsThis().contains(kLink));
    EXPECT_TRUE(name->whatsThis().contains("topic:1033"));
    // Plain text stays plain: markup is escaped, line breaks kept.
    EXPECT_TRUE(tagged->whatsThis().contains("Only &lt;tagged&gt; records<br>are kept."));
    for (QWidget* control : {static_cast<QWidget*>(name), static_cast<QWidget*>(tagged)}) {
        EXPECT_EQ(control->contextMenuPolicy(), Qt::CustomContextMenu);
    }
}

TEST_F(WhatsThisFixture, WithoutATopicThereIsNoLink) {
    offerWhatsThis(name, "Just the text.");
    EXPECT_TRUE(name->whatsThis().contains("Just the text."));
    EXPECT_FALSE(name->whatsThis().contains(kLink));
}

TEST_F(WhatsThisFixture, MenuHasOneItemThatShowsTheText) {
    offerWhatsThis(name, "The person's last name.", 1029);
    std::unique_ptr<QMenu> menu(makeWhatsThisMenu(name));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "What's this?");

    QWhatsThis::hideText();
    menu->actions().front()->trigger();
    EXPECT_TRUE(popupShown());
    QWhatsThis::hideText();
    QApplication::processEvents();
}

TEST_F(WhatsThisFixture, FollowingTheLinkOpensTheTopic) {
    TopicRecorder help;
    offerWhatsThis(name, "The person's last name.", 1034);
    QWhatsThisClickedEvent click(QStringLiteral("topic:1034"));
    QApplication::sendEvent(name, &click);
    EXPECT_EQ(help.topics, std::vector<int>{1034});
    // A link that names no topic opens nothing.
    QWhatsThisClickedEvent other(QStringLiteral("https://example.org/1034"));
    QApplication::sendEvent(name, &other);
    EXPECT_EQ(help.topics, std::vector<int>{1034});
}

TEST(WhatsThisButton, EntersWhatsThisMode) {
    QWidget window;
    QToolButton* button = makeWhatsThisButton(&window);
    EXPECT_EQ(button->objectName(), "WhatsThisButton");
    button->click();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
}

TEST(WhatsThisPreferences, ControlsCarryTextAndLinkToTheirTopic) {
    QTemporaryDir temp;
    TPreferences dialog(temp.filePath("VELMON.ini"));
    for (const char* name : {"PlugDate", "DefaultCountry", "CarryOrg", "SkipOrganization"}) {
        auto* control = dialog.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->whatsThis().contains(kLink)) << name;
        EXPECT_TRUE(control->whatsThis().contains("topic:1038")) << name;
        EXPECT_EQ(control->contextMenuPolicy(), Qt::CustomContextMenu) << name;
    }
}

}  // namespace
