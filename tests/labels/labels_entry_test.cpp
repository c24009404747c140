// From the Labels command to the files: New draws a label in the design
// window (with the mouse), Save stores the setup and its layout, Modify
// opens the same objects again, Delete leaves sysdata as it was.
#include "labels/labels_entry.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/system_tables.h"
#include "core/widget_probe.h"
#include "design/surface_dialogs.h"
#include "labels/label_design_screen.h"
#include "labels/label_setup_screen.h"
#include "layout/graphic_control.h"

using namespace vm;

namespace {

QStringList classesOn(TLabelDesignScreen& screen) {
    QStringList names;
    for (const TGGraphicControl* o : screen.surface().objects()) names << o->className();
    return names;
}

}  // namespace

TEST(LabelsEntry, NewSaveModifyAndDeleteThroughTheWindows) {
    QTemporaryDir home;
    const DataRoot root(home.path());
    MessageScript messages(true);
    ASSERT_TRUE(populateDataRoot(root));
    const SurfaceDialogs::Runner restore = SurfaceDialogs::runner();

    // Each window the command opens takes the next step, in the order the
    // windows open (a window opened from another comes before its end).
    std::vector<std::function<bool(QDialog&)>> steps;
    SurfaceDialogs::runner() = [&](QDialog& dialog) {
        if (steps.empty()) return false;
        auto step = steps.front();
        steps.erase(steps.begin());
        return step(dialog);
    };
    QStringList seenOnModify;
    steps.push_back([&](QDialog& list) {  // Print Labels: New, Modify, Ok
        test::clickButton(list, "NewButton");
        test::clickButton(list, "ModifyButton");
        return true;
    });
    steps.push_back([&](QDialog& dialog) {  // the new label: a text object, then Save
        auto& screen = dynamic_cast<TLabelDesignScreen&>(dialog);
        screen.show();
        QCoreApplication::processEvents();
        test::clickButton(screen, "DrawLabelButton");
        QWidget* surface = &screen.surface();
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(20, 70));
        QTest::mouseMove(surface, QPoint(120, 85));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(120, 85));
        test::clickButton(screen, "SaveButton");
        return screen.result() == QDialog::Accepted;
    });
    // Opened while the design window's step runs: Cancel keeps "<text>".
    steps.push_back([](QDialog&) { return false; });
    steps.push_back([&](QDialog& dialog) {  // Modify: what was saved comes back
        auto& screen = dynamic_cast<TLabelDesignScreen&>(dialog);
        seenOnModify = classesOn(screen);
        return false;
    });

    showLabelSetups(root, nullptr, false, nullptr);
    EXPECT_EQ((QStringList{"TGDMultiLineAddressLabel", "TGPLabel"}), seenOnModify);
    const auto layouts = [&] {
        return QDir(root.sysdataDir()).entryList({QStringLiteral("*.L")}, QDir::Files);
    };
    EXPECT_EQ(QStringList{"BIN00001.L"}, layouts());

    // Opened again: the setup is listed; Delete (answered Yes) takes it and
    // its layout file.
    QStringList listed;
    steps.push_back([&](QDialog& list) {
        auto* grid = list.findChild<QTableWidget*>(QStringLiteral("SetupGrid"));
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 0)->text();
        test::clickButton(list, "DeleteButton");
        return true;
    });
    showLabelSetups(root, nullptr, false, nullptr);
    SurfaceDialogs::runner() = restore;
    EXPECT_EQ(QStringList{"<New Label>"}, listed);
    EXPECT_TRUE(layouts().isEmpty());
    EXPECT_TRUE(steps.empty());
}
