#include "help/help_system.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWhatsThisClickedEvent>
#include <set>

#include "core/help_calls.h"
#include "core/messages.h"
#include "core/test_support.h"
#include "core/whats_this.h"
#include "help/help_window.h"

using namespace vm;
using namespace vm::test;

namespace {

const QString kHelpSource = QStringLiteral(VELMONTRA_SOURCE_DIR "/data/help");

QStringList titlesOf(const std::vector<const HelpPage*>& pages) {
    QStringList titles;
    for (const HelpPage* page : pages) titles << page->title;
    return titles;
}

QStringList ids(const HelpLibrary& library) {
    QStringList all;
    for (const HelpPage& page : library.contents()) all << page.id;
    return all;
}

// A small folder of pages whose index is not in number order.
class HelpFixture : public ::testing::Test {
protected:
    QTemporaryDir temp;
    HelpLibrary library;

    void SetUp() override {
        put(temp.filePath("index.txt"),
            "# contents order\n"
            "30|Thirty|zip code; postal\n"
            "\n"
            "10|Ten|Filter; tagged records\n"
            "no title line\n"
            "20|Twenty|zip;filter files\n"
            "10|Ten again|ignored\n");
        for (const char* id : {"10", "20", "30"}) {
            put(temp.filePath(QString(id) + ".html"), QByteArray("<p>page ") + id + "</p>");
        }
        ASSERT_TRUE(library.load(temp.path()));
    }
};

TEST_F(HelpFixture, ContentsKeepTheIndexOrderAndSkipWhatIsNoEntry) {
    EXPECT_EQ(ids(library), QStringList({"30", "10", "20"}));
    ASSERT_NE(library.topic(10), nullptr);
    EXPECT_EQ(library.topic(10)->title, "Ten");
    EXPECT_EQ(library.topic(20)->keywords, QStringList({"zip", "filter files"}));
    EXPECT_EQ(library.topic(99), nullptr);
    EXPECT_TRUE(library.pageHtml("20").contains("page 20"));
    EXPECT_TRUE(library.pageHtml("99").isEmpty());
}

TEST_F(HelpFixture, KeywordSearch) {
    struct Case {
        const char* key;
        QStringList titles;
    };
    const Case cases[] = {
        {"ZIP", {"Thirty", "Twenty"}},  // letter case ignored, contents order
        {"filter", {"Ten", "Twenty"}},  // part of a keyword
        {"filter tagged", {"Ten"}},     // every word must match
        {"twenty", {"Twenty"}},         // titles count too
        {"phone", {}},
        {"  ", {"Thirty", "Ten", "Twenty"}}  // no key lists everything
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titlesOf(library.search(c.key)), c.titles) << c.key;
    }
    EXPECT_EQ(library.allKeywords(), QStringList({"Filter", "filter files", "postal",
                                                  "tagged records", "zip", "zip code"}));
}

TEST_F(HelpFixture, WindowListsTheContentsAndSearches) {
    HelpWindow window(temp.path());
    auto* contents = window.findChild<QListWidget*>("HelpContents");
    ASSERT_NE(contents, nullptr);
    ASSERT_EQ(contents->count(), 3);
    EXPECT_EQ(contents->item(0)->text(), "Thirty");
    EXPECT_EQ(contents->item(2)->text(), "Twenty");

    contents->setCurrentRow(1);
    EXPECT_EQ(window.currentPage(), "10");
    EXPECT_TRUE(window.findChild<QTextBrowser*>("HelpPage")->toPlainText().contains("page 10"));

    auto* key = window.findChild<QLineEdit*>("HelpSearchKey");
    auto* results = window.findChild<QListWidget*>("HelpSearchResults");
    ASSERT_TRUE(key && results);
    key->setFocus();
    key->setText(QString());
    QTest::keyClicks(key, "postal");
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), "Thirty");
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(window.currentPage(), "30");
    EXPECT_EQ(contents->currentRow(), 0);
}

TEST(HelpLibrary, MissingFolderLoadsNothing) {
    HelpLibrary library;
    EXPECT_FALSE(library.load(QStringLiteral("/nonexistent/help")));
    EXPECT_TRUE(library.contents().empty());
}

TEST(HelpLibrary, FolderFromTheEnvironmentWhenNoneIsInstalled) {
    QTemporaryDir temp;
    put(temp.filePath("index.txt"), "1|One|\n");
    const QByteArray saved = qgetenv("VELMONTRA_HELP_DIR");
    qputenv("VELMONTRA_HELP_DIR", temp.path().toUtf8());
    EXPECT_EQ(HelpLibrary::locateFolder(), QDir::cleanPath(temp.path()));
    qputenv("VELMONTRA_HELP_DIR", QByteArray("/nonexistent/help"));
    EXPECT_EQ(HelpLibrary::locateFolder(), QString());
    qputenv("VELMONTRA_HELP_DIR", saved);
}

// The pages delivered with the program.
class DeliveredHelp : public ::testing::Test {
protected:
    HelpLibrary library;
    void SetUp() override { ASSERT_TRUE(library.load(kHelpSource)); }
};

TEST_F(DeliveredHelp, EveryTopicTheWindowsOpenHasAPage) {
    // Dialog topics, then those the Getting Started links open.
    const int topics[] = {1029, 1025, 1026, 1033, 1034, 1037, 1038, 1039, 1040, 1091, 2097,
                          1022, 1024, 1021, 1023, 1030, 2099, 1015, 2098, 1043, 1083, 1086,
                          1085, 1084, 1031, 1092, 1047, 1044, 1045, 1046, 1003, 1002};
    for (int topic : topics) {
        const HelpPage* page = library.topic(topic);
        ASSERT_NE(page, nullptr) << topic;
        EXPECT_FALSE(page->title.isEmpty()) << topic;
        EXPECT_FALSE(page->keywords.isEmpty()) << topic;
        EXPECT_TRUE(library.pageHtml(page->id).contains(page->title.toHtmlEscaped())) << topic;
    }
    ASSERT_NE(library.page(HelpLibrary::kUsingHelpPage), nullptr);
    EXPECT_EQ(library.contents().front().id, "contents");
}

TEST_F(DeliveredHelp, EveryLinkLeadsToAPage) {
    const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    for (const HelpPage& page : library.contents()) {
        const QString html = library.pageHtml(page.id);
        ASSERT_FALSE(html.isEmpty()) << page.id.toStdString();
        for (const auto& match : link.globalMatch(html)) {
            const QString target = match.captured(1);
            ASSERT_TRUE(target.endsWith(".html")) << target.toStdString();
            EXPECT_NE(library.page(target.chopped(5)), nullptr)
                << page.id.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST_F(DeliveredHelp, ContentsPageListsEveryOtherPage) {
    const QString html = library.pageHtml("contents");
    for (const HelpPage& page : library.contents()) {
        if (page.id == "contents") continue;
        EXPECT_TRUE(html.contains("href=\"" + page.id + ".html\"")) << page.id.toStdString();
    }
}

TEST_F(DeliveredHelp, KeywordSearchFindsTheTopic) {
    EXPECT_TRUE(titlesOf(library.search("filter")).contains(library.topic(1033)->title));
    EXPECT_TRUE(titlesOf(library.search("field lengths")).contains(library.topic(2097)->title));
}

// The program's help window, opened by the help calls.
class HelpCalls : public ::testing::Test {
protected:
    void SetUp() override {
        setHelpFolder(kHelpSource);
        installHelpWindow();
    }
    void TearDown() override {
        helpWindow()->hide();
        setHelpViewer(nullptr);
    }

    static QListWidget* contents() { return helpWindow()->findChild<QListWidget*>("HelpContents"); }
    static QTabWidget* tabs() { return helpWindow()->findChild<QTabWidget*>("HelpTabs"); }
};

TEST_F(HelpCalls, TopicOpensItsPage) {
    MessageScript script;
    for (int topic : {1026, 1038, 2097}) {
        showHelpTopic(topic);
        HelpWindow* window = helpWindow();
        EXPECT_EQ(window->objectName(), "HelpWindow");
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->currentPage(), QString::number(topic));
        ASSERT_NE(contents()->currentItem(), nullptr);
        EXPECT_EQ(contents()->currentItem()->text(), window->library().topic(topic)->title);
    }
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(HelpCalls, UnknownTopicOpensTheContents) {
    showHelpTopic(1026);
    showHelpTopic(4711);
    EXPECT_EQ(helpWindow()->currentPage(), "contents");
    EXPECT_EQ(tabs()->currentIndex(), 0);
}

TEST_F(HelpCalls, MenuCommands) {
    showHelpTopic(1026);
    showHelpContents();
    EXPECT_EQ(helpWindow()->currentPage(), "contents");
    EXPECT_EQ(tabs()->currentIndex(), 0);

    showHowToUseHelp();
    EXPECT_EQ(helpWindow()->currentPage(), HelpLibrary::kUsingHelpPage);

    helpWindow()->showSearch("old key");
    showHelpSearch();
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(helpWindow()->findChild<QLineEdit*>("HelpSearchKey")->text(), QString());
    EXPECT_EQ(helpWindow()->findChild<QListWidget*>("HelpSearchResults")->count(), 0);
}

TEST_F(HelpCalls, HelpAboveAModalDialogTakesInput) {
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        showHelpTopic(1038);
        EXPECT_EQ(helpWindow()->windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(helpWindow()->isVisible());
        helpWindow()->hide();
    }
    showHelpTopic(1029);
    EXPECT_EQ(helpWindow()->windowModality(), Qt::NonModal);
    EXPECT_EQ(helpWindow()->currentPage(), "1029");
}

TEST_F(HelpCalls, LinksInAPageStayInTheWindow) {
    showHelpTopic(1029);
    auto* page = helpWindow()->findChild<QTextBrowser*>("HelpPage");
    emit page->anchorClicked(QUrl("1033.html"));
    EXPECT_EQ(helpWindow()->currentPage(), "1033");
    emit page->anchorClicked(QUrl("missing.html"));
    EXPECT_EQ(helpWindow()->currentPage(), "1033");
}

TEST_F(HelpCalls, WhatsThisLinkOpensItsTopic) {
    QWidget window;
    auto* name = new QLineEdit(&window);
    offerWhatsThis(name, "The person's last name.", 1034);
    QWhatsThisClickedEvent click(QStringLiteral("topic:1034"));
    QApplication::sendEvent(name, &click);
    EXPECT_TRUE(helpWindow()->isVisible());
    EXPECT_EQ(helpWindow()->currentPage(), "1034");
}

}  // namespace
