// Every Help button of a window the main window opens shows its topic, and
// every control of the main window has its pop-up text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/address_main.h"
#include "core/address_file_maker.h"
#include "core/help_calls.h"
#include "core/topic_recorder.h"
#include "core/messages.h"
#include "core/settings.h"
#include "filters/address_query_form.h"
#include "records/new_record_dialog.h"

using namespace vm;
using namespace vm::test;

namespace {

void clickChild(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(nullptr, button) << name;
    button->click();
}

// Once the next modal window is up: presses its Help button and closes it.
void pressHelpInNextModal() {
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(nullptr, dialog);
        clickChild(dialog, "HelpButton");
        if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
    });
}

class HelpButtonsTest : public ::testing::Test {
protected:
    HelpButtonsTest() : root_(dir_.path()) {
        root_.ensureDirectories();
        MessageScript quiet;
        const QString file = makeAddressFile(
            QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf")), {QStringLiteral("Adams")});
        Settings settings(root_.settingsFile());
        settings.addRecentFile(file);
        AddingPreferences adding;
        adding.plugCityState = true;
        settings.writeAdding(adding);
        window_ = std::make_unique<TAddressMain>(root_);
        window_->firstActivation();
    }

    void trigger(const char* action) {
        auto* item = window_->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(nullptr, item) << action;
        item->trigger();
    }

    QTemporaryDir dir_;
    DataRoot root_;
    std::unique_ptr<TAddressMain> window_;
};

TEST_F(HelpButtonsTest, DialogsOpenedFromTheMenusShowTheirTopics) {
    struct Case {
        const char* action;
        int topic;
    };
    const Case cases[] = {{"FileRebuild", 1040},
                          {"FileSystemRebuild", 1039},
                          {"FilePreferences", 1038},
                          {"FileNew", 1037}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        MessageScript quiet;
        TopicRecorder help;
        pressHelpInNextModal();
        trigger(c.action);
        EXPECT_EQ(std::vector<int>{c.topic}, help.topics);
    }
}

TEST_F(HelpButtonsTest, FieldLengthsInsideNewDatabaseShowTheirTopic) {
    MessageScript quiet;
    TopicRecorder help;
    QTimer::singleShot(0, [] {
        QWidget* naming = QApplication::activeModalWidget();
        ASSERT_NE(nullptr, naming);
        pressHelpInNextModal();
        clickChild(naming, "FieldLengthsButton");
        static_cast<QDialog*>(naming)->reject();
    });
    trigger("FileNew");
    EXPECT_EQ(std::vector<int>{2097}, help.topics);
}

TEST_F(HelpButtonsTest, FilterAndNewRecordShowTheirTopics) {
    MessageScript quiet;
    TopicRecorder help;
    window_->setQueryFormRunner([](TAddressQueryForm& form) {
        clickChild(&form, "HelpButton");
        return int(QDialog::Rejected);
    });
    window_->setFilter();
    window_->setNewRecordDialogRunner([](TGetFirstLastZip& dialog) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("Help")) b->click();
        }
        return int(QDialog::Rejected);
    });
    window_->addRecord();
    EXPECT_EQ((std::vector<int>{1033, 1091}), help.topics);
}

TEST_F(HelpButtonsTest, EveryButtonToolAndTabOfTheMainWindowHasAPopUpText) {
    std::vector<QWidget*> controls;
    for (QAbstractButton* b : window_->findChildren<QAbstractButton*>()) {
        // Qt's own scroll and extension buttons are not the window's controls.
        if (b->objectName().startsWith(QStringLiteral("qt_"))) continue;
        if (qobject_cast<QTabBar*>(b->parentWidget())) continue;
        controls.push_back(b);
    }
    controls.push_back(window_->findChild<QTabBar*>(QStringLiteral("TabSet")));
    for (QWidget* control : controls) {
        ASSERT_NE(nullptr, control);
        EXPECT_FALSE(control->whatsThis().isEmpty()) << control->objectName().toStdString();
    }
}

}  // namespace
