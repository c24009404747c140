#include "help/about_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "core/test_support.h"

using namespace vm;

namespace {

// The version the top-level project declares.
QString projectVersion() {
    const QString lists = QString::fromUtf8(test::contents(VELMONTRA_SOURCE_DIR "/CMakeLists.txt"));
    const auto match =
        QRegularExpression(R"(project\(\s*Velmontra\s+VERSION\s+([0-9.]+))").match(lists);
    return match.hasMatch() ? match.captured(1) : QString();
}

TEST(AboutBox, ShowsNameVersionAndCloses) {
    const QString version = projectVersion();
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(programVersion(), version);

    TAboutBox box;
    EXPECT_EQ(box.findChild<QLabel*>("ProgramName")->text(), "Velmontra");
    EXPECT_TRUE(box.findChild<QLabel*>("ProgramVersion")->text().contains(version));
    EXPECT_FALSE(box.findChild<QLabel*>("ProgramDescription")->text().isEmpty());

    box.show();
    auto* ok = box.findChild<QPushButton*>("OkButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    ok->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

}  // namespace
