#include "core/window_placement.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <ostream>

#include "core/dialog_placement.h"
#include "core/ini_file.h"
#include "test_support.h"

using namespace vm;

namespace {

ScreenLayout oneScreen(int width, int height, int pixelsPerInch = 96) {
    return ScreenLayout{{QRect(0, 0, width, height)}, pixelsPerInch};
}

TEST(WindowPlacement, SectionPerScreenResolution) {
    EXPECT_EQ(placementSection("TAddressMain", 96), "TAddressMain_Placement");
    EXPECT_EQ(placementSection("TAddressMain", 72), "TAddressMain_Placement");
    EXPECT_EQ(placementSection("TAddressMain", 120), "TAddressMain_Placement120");
    EXPECT_EQ(placementSection("TPreviewForm", 144), "TPreviewForm_Placement144");
    QMainWindow main;
    EXPECT_EQ(windowClassName(&main), "QMainWindow");
}

TEST(WindowPlacement, StoredRectanglesOnTheScreens) {
    struct Case {
        const char* what;
        StoredPlacement stored;
        ScreenLayout screens;
        std::optional<QRect> expected;
    };
    const ScreenLayout small = oneScreen(1024, 768);
    const ScreenLayout twoSideBySide{{QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)}, 96};
    const Case cases[] = {
        {"nothing stored", {0, 0, 0, 0, false}, small, std::nullopt},
        {"no area", {300, 300, 300, 500, false}, small, std::nullopt},
        {"inside", {10, 20, 410, 320, false}, small, QRect(10, 20, 400, 300)},
        // Stored for a wider screen: moved left by 2000 - 1024 = 976.
        {"right of 2000", {1200, 100, 2000, 600, false}, small, QRect(224, 100, 800, 500)},
        {"bottom past the edge", {100, 600, 500, 1000, false}, small, QRect(100, 368, 400, 400)},
        {"wider than the screen", {100, 0, 1300, 500, false}, small, QRect(-176, 0, 1200, 500)},
        {"partly off to the left", {-200, 50, 300, 450, false}, small, QRect(-200, 50, 500, 400)},
        // Off every screen: brought onto the nearest one.
        {"far off to the left", {-5000, 50, -4500, 450, false}, small, QRect(0, 50, 500, 400)},
        {"far above", {100, -3000, 600, -2600, false}, small, QRect(100, 0, 500, 400)},
        {"a sliver showing", {-490, 50, 10, 450, false}, small, QRect(0, 50, 500, 400)},
        {"on the second screen",
         {1500, 100, 2100, 500, false},
         twoSideBySide,
         QRect(1500, 100, 600, 400)},
        {"below the smaller screen",
         {100, 800, 600, 1000, false},
         twoSideBySide,
         QRect(100, 568, 500, 200)},
        {"too big when moved", {-9000, -9000, -6000, -7000, false}, small, QRect(0, 0, 1024, 768)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placedRectangle(c.stored, c.screens), c.expected) << c.what;
    }
}

class PlacementTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString path = temp.filePath("VELMON.ini");

    void put(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(PlacementTest, RestoresTheStoredRectangleAndSavesAtOnce) {
    put("[TBrowseForm_Placement]\r\nLeft=1200\r\nTop=100\r\nRight=2000\r\nBottom=600\r\n");
    QDialog window;
    WindowPlacement placement(path, &window, "TBrowseForm");
    placement.setScreens(oneScreen(1024, 768));
    EXPECT_EQ(placement.section(), "TBrowseForm_Placement");
    ASSERT_TRUE(placement.restore(nullptr));
    EXPECT_EQ(window.geometry(), QRect(224, 100, 800, 500));
    EXPECT_FALSE(window.isMaximized());
    const IniFile ini(path);
    EXPECT_EQ(ini.value("TBrowseForm_Placement", "Left"), "224");
    EXPECT_EQ(ini.value("TBrowseForm_Placement", "Right"), "1024");
    EXPECT_EQ(ini.value("TBrowseForm_Placement", "Maximized"), "0");
}

// A dialog as the windows build one: laid out, never resized or shown.
std::unique_ptr<QDialog> laidOutDialog(QSize content) {
    auto dialog = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(dialog.get());
    auto* body = new QWidget(dialog.get());
    body->setMinimumSize(content);
    layout->addWidget(body);
    return dialog;
}

TEST(DialogPlacement, ADialogNotYetShownIsCentredAtItsOwnSize) {
    QMainWindow main;
    main.setGeometry(60, 40, 600, 500);
    main.show();
    const auto dialog = laidOutDialog(QSize(300, 200));
    centreDialog(dialog.get(), &main);
    EXPECT_GE(dialog->width(), 300);
    EXPECT_LT(dialog->width(), 400);
    const QPoint offset = dialog->frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST(DialogPlacement, ADialogStaysOnTheScreenItOpensOn) {
    QMainWindow main;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window is mostly off the bottom right corner.
    main.setGeometry(area.right() - 150, area.bottom() - 120, 500, 400);
    main.show();
    const auto dialog = laidOutDialog(QSize(260, 220));
    centreDialog(dialog.get(), &main);
    EXPECT_TRUE(area.contains(dialog->frameGeometry()))
        << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y();
}

TEST_F(PlacementTest, NothingStoredCentresTheWindowAtItsSize) {
    QMainWindow main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    QDialog window;
    window.resize(300, 200);
    QDialog expected;
    expected.resize(300, 200);
    centreDialog(&expected, &main);
    ASSERT_TRUE(restorePlacement(path, &window, &main, "TBrowseForm"));
    EXPECT_EQ(window.pos(), expected.pos());
    EXPECT_EQ(window.size(), QSize(300, 200));
    // Saved at once: the next start finds it.
    const IniFile ini(path);
    const QString section =
        placementSection("TBrowseForm", ScreenLayout::current(&window).pixelsPerInch);
    EXPECT_EQ(ini.readInteger(section, "Bottom", 0), window.geometry().bottom() + 1);
}

TEST_F(PlacementTest, EachResolutionKeepsItsOwnPlacement) {
    put("[TAddressMain_Placement]\r\nLeft=10\r\nTop=10\r\nRight=510\r\nBottom=410\r\nMaximized="
        "0\r\n");
    QMainWindow window;
    WindowPlacement placement(path, &window, "TAddressMain");
    placement.setScreens(oneScreen(1280, 1024, 120));
    window.resize(640, 480);
    ASSERT_TRUE(placement.restore(nullptr));
    EXPECT_EQ(window.size(), QSize(640, 480));  // centred: nothing stored at 120
    window.setGeometry(40, 50, 700, 500);
    ASSERT_TRUE(placement.save());
    const IniFile ini(path);
    EXPECT_EQ(ini.value("TAddressMain_Placement120", "Right"), "740");
    EXPECT_EQ(ini.value("TAddressMain_Placement", "Right"), "510");
    EXPECT_EQ(ini.value("TAddressMain_Placement", "Left"), "10");
}

TEST_F(PlacementTest, AMaximizedWindowKeepsItsNormalRectangle) {
    QMainWindow window;
    window.setGeometry(60, 70, 500, 400);
    window.show();
    window.showMaximized();
    ASSERT_TRUE(savePlacement(path, &window, "TAddressMain"));
    const QString section =
        placementSection("TAddressMain", ScreenLayout::current(&window).pixelsPerInch);
    {
        const IniFile ini(path);
        EXPECT_EQ(ini.value(section, "Maximized"), "1");
        EXPECT_EQ(ini.value(section, "Left"), "60");
        EXPECT_EQ(ini.value(section, "Right"), "560");
    }

    QMainWindow again;
    ASSERT_TRUE(restorePlacement(path, &again, nullptr, "TAddressMain"));
    EXPECT_TRUE(again.isMaximized());
    again.showNormal();
    EXPECT_EQ(again.geometry(), QRect(60, 70, 500, 400));
}

TEST_F(PlacementTest, MaximizedDefaultsToTheWindowsOwnState) {
    put("[TAddressMain_Placement]\r\nLeft=10\r\nTop=10\r\nRight=510\r\nBottom=410\r\n");
    QMainWindow window;
    window.setWindowState(Qt::WindowMaximized);
    WindowPlacement placement(path, &window, "TAddressMain");
    placement.setScreens(oneScreen(1024, 768));
    EXPECT_TRUE(placement.stored().maximized);
    QMainWindow plain;
    WindowPlacement other(path, &plain, "TAddressMain");
    other.setScreens(oneScreen(1024, 768));
    EXPECT_FALSE(other.stored().maximized);
}

}  // namespace
