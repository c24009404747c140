// The Print Labels list: New, Modify, Delete and Clone through the buttons,
// with a stand-in design window, leave exactly the right rows and files.
#include "labels/label_setup_screen.h"
#include "labels/label_table_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/messages.h"
#include "core/system_tables.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace vm;

namespace {

// Saves the description it is told and a layout naming it.
class FakeDesigner : public LabelDesigner {
public:
    QString description = QStringLiteral("Members");
    bool save = true;
    bool failWrite = false;
    std::vector<std::pair<bool, std::optional<QString>>> opened;
    bool layoutWasThere = false;

    bool design(LabelSetup& setup, bool isNew, const std::optional<QString>& layoutPath) override {
        opened.emplace_back(isNew, layoutPath);
        layoutWasThere = layoutPath && QFile::exists(*layoutPath);
        setup.description = description;
        return save;
    }
    StoreOutcome saveLayout(const QString& path) override {
        if (failWrite) return {false, QStringLiteral("The disk is full.")};
        QFile f(path);
        const bool ok = f.open(QIODevice::WriteOnly) && f.write(description.toUtf8()) > 0;
        return {ok, QString()};
    }
};

class SetupScreenTest : public test::LabelTableTest {
protected:
    void SetUp() override {
        LabelTableTest::SetUp();
        screen_.emplace(*store_, designer_);
    }
    void press(const char* name) {
        auto* b = screen_->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(nullptr, b) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    QStringList rows() const {
        QStringList names;
        auto* grid = screen_->findChild<QTableWidget*>(QStringLiteral("SetupGrid"));
        for (int r = 0; r < grid->rowCount(); ++r) names << grid->item(r, 0)->text();
        return names;
    }
    FakeDesigner designer_;
    std::optional<TLabelSetupScreen> screen_;
};

}  // namespace

TEST_F(SetupScreenTest, NewModifyCloneAndDeleteLeaveTheRightFiles) {
    EXPECT_FALSE(screen_->findChild<QPushButton*>(QStringLiteral("ModifyButton"))->isEnabled());
    EXPECT_TRUE(screen_->findChild<QLabel*>(QStringLiteral("SetupDetails"))
                    ->text()
                    .contains(QStringLiteral("Sheet Name: Avery 5160  Address")));
    press("NewButton");
    ASSERT_EQ(1u, designer_.opened.size());
    EXPECT_TRUE(designer_.opened[0].first);
    EXPECT_EQ(QStringList{"Members"}, rows());
    EXPECT_EQ(QStringList{"BIN00001.L"}, layoutFiles());
    EXPECT_EQ(2.765, screen_->current().horizontalPitch);

    designer_.description = QStringLiteral("Return");
    press("ModifyButton");
    EXPECT_FALSE(designer_.opened[1].first);
    EXPECT_EQ(sysdata_ + "/BIN00001.L", designer_.opened[1].second);
    EXPECT_EQ(QStringList{"Return"}, rows());

    MessageScript script;
    script.answer(true).answer(false).answer(true);
    press("CloneButton");
    EXPECT_EQ((QStringList{"Clone of :Return", "Return"}), rows());
    EXPECT_EQ(QStringLiteral("Clone of :Return"), screen_->current().description);
    EXPECT_EQ((QStringList{"BIN00001.L", "BIN00002.L"}), layoutFiles());
    press("DeleteButton");  // answered No
    EXPECT_EQ(2, rows().size());
    press("DeleteButton");
    EXPECT_EQ(QStringList{"Return"}, rows());
    EXPECT_EQ(QStringList{"BIN00001.L"}, layoutFiles());
    EXPECT_EQ((QStringList{"Clone \"Return\"?", "Delete \"Clone of :Return\"?",
                           "Delete \"Clone of :Return\"?"}),
              script.texts());
}

TEST_F(SetupScreenTest, AFailedOrCancelledDesignStoresNothing) {
    MessageScript script;
    designer_.save = false;
    press("NewButton");
    designer_.save = true;
    designer_.failWrite = true;
    press("NewButton");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(layoutFiles().isEmpty());
    EXPECT_EQ(QStringList{"The disk is full."}, script.texts());

    // A setup whose layout has gone cannot be cloned, and is saved anew.
    designer_.failWrite = false;
    press("NewButton");
    QFile::remove(sysdata_ + "/BIN00001.L");
    script.clear();
    script.answer(true);
    press("CloneButton");
    EXPECT_EQ((QStringList{"Clone \"Members\"?",
                           "Label definition file has been removed from the sysdata directory"}),
              script.texts());
    EXPECT_EQ(QStringList{"Members"}, rows());
    press("ModifyButton");
    EXPECT_FALSE(designer_.layoutWasThere);
    EXPECT_EQ(QStringList{"BIN00001.L"}, layoutFiles());
    EXPECT_EQ(QStringLiteral("BIN00001.L"), screen_->current().layoutFile);
}
