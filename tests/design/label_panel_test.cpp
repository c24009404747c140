// The label surface: each tool makes its kind of object with the settings a
// new one starts from, and a layout saved, loaded and saved again gives the
// same bytes.
#include "design/label_panel.h"
#include "design/surface_dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "layout/graphic_control.h"
#include "layout/multi_line_labels.h"
#include "layout/postnet_barcode.h"
#include "layout/single_labels.h"

using namespace vm;

namespace {

void dragTool(TGLabelPanel& panel, TLPanelState state, QRect rect) {
    panel.setPanelState(state);
    QTest::mousePress(&panel, Qt::LeftButton, {}, rect.topLeft());
    QTest::mouseMove(&panel, rect.bottomRight());
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, rect.bottomRight());
}

// Answers every dialog with Cancel (or as told) for the test's length.
struct ScriptedDialogs {
    SurfaceDialogs::Runner saved = SurfaceDialogs::runner();
    explicit ScriptedDialogs(SurfaceDialogs::Runner run = [](QDialog&) { return false; }) {
        SurfaceDialogs::runner() = std::move(run);
    }
    ~ScriptedDialogs() { SurfaceDialogs::runner() = saved; }
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(LabelPanel, EachToolMakesItsKindOfObject) {
    ScriptedDialogs cancel;
    const struct {
        TLPanelState state;
        const char* className;
    } tools[] = {
        {TLPanelState::psLabel, "TGPLabel"},
        {TLPanelState::psCounterLabel, "TGCounterLabel"},
        {TLPanelState::psSymbolLabel, "TGSymbolLabel"},
        {TLPanelState::psDataLabel, "TGPDLabel"},
        {TLPanelState::psMultiLineLabel, "TGMultiLineLabel"},
        {TLPanelState::psMultiLineDataLabel, "TGDMultiLineLabel"},
        {TLPanelState::psAddressLabel, "TGDMultiLineAddressLabel"},
        {TLPanelState::psRectangle, "TGLabelShapes"},
        {TLPanelState::psEllipse, "TGLabelShapes"},
        {TLPanelState::psRoundRectangle, "TGLabelShapes"},
        {TLPanelState::psLine, "TGLineShape"},
        {TLPanelState::psImage, "TGImage"},
        {TLPanelState::psPostNetBarCode, "TGPostNetBarCode"},
    };
    TGLabelPanel panel;
    panel.resize(400, 300);
    int placed = 0;
    for (const auto& tool : tools) {
        dragTool(panel, tool.state, QRect(10, 10, 3, 3));
        ASSERT_EQ(std::size_t(++placed), panel.objects().size()) << tool.className;
        const TGGraphicControl* made = panel.objects().back();
        EXPECT_EQ(QLatin1String(tool.className), made->className());
        EXPECT_NE(nullptr, made->objectMenu()) << tool.className;
        EXPECT_FALSE(made->bounds().isEmpty()) << tool.className;
    }
    // A 3 x 3 drag still makes a usable shape.
    EXPECT_EQ(QRect(10, 10, 50, 15), panel.objects()[7]->bounds());
    const auto* counter = dynamic_cast<const TGCounterLabel*>(panel.objects()[1]);
    ASSERT_NE(nullptr, counter);
    EXPECT_EQ(1000, counter->startingNumber());
    const auto* memo = dynamic_cast<const TGDMultiLineLabel*>(panel.objects()[5]);
    ASSERT_NE(nullptr, memo);
    EXPECT_EQ(QStringLiteral("Memo"), memo->dataFieldName());
    const auto* barcode = dynamic_cast<const TGPostNetBarCode*>(panel.objects().back());
    ASSERT_NE(nullptr, barcode);
    EXPECT_EQ(QStringLiteral("ZIP"), barcode->zipCodeField());
    EXPECT_EQ(QStringLiteral("STREET"), barcode->addressField());

    panel.setPanelState(TLPanelState::psPointing);
    EXPECT_TRUE(panel.pointing());
}

TEST(LabelPanel, SaveLoadSaveGivesTheSameBytesAtAnyZoom) {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.bin"));
    const QString second = dir.filePath(QStringLiteral("second.bin"));
    TGLabelPanel panel;
    panel.resize(400, 300);
    dragTool(panel, TLPanelState::psRectangle, QRect(20, 30, 80, 40));
    dragTool(panel, TLPanelState::psPostNetBarCode, QRect(30, 100, 150, 20));
    dragTool(panel, TLPanelState::psLine, QRect(300, 20, 5, 60));
    panel.setZoom(1.5);
    ASSERT_TRUE(panel.saveToFile(first).ok);
    EXPECT_EQ(1.5, panel.zoom());

    TGLabelPanel other;
    other.resize(400, 300);
    other.setZoom(2.0);
    ASSERT_TRUE(other.loadFromFile(first).ok);
    ASSERT_EQ(3u, other.objects().size());
    EXPECT_EQ(QRect(40, 60, 158, 78), other.objects()[0]->bounds());  // 79 x 39 dragged
    ASSERT_TRUE(other.saveToFile(second).ok);
    EXPECT_EQ(bytesOf(first), bytesOf(second));

    // A file that cannot be read leaves the surface as it was.
    QFile bad(dir.filePath(QStringLiteral("bad.bin")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("TPF0 not a layout");
    bad.close();
    EXPECT_FALSE(other.loadFromFile(bad.fileName()).ok);
    EXPECT_EQ(3u, other.objects().size());
}

// The dialogs a new object opens: Ok takes what was typed, Cancel leaves the
// object as it was made.
TEST(LabelPanel, NewObjectsAskThroughTheDialogsAndCancelChangesNothing) {
    ScriptedDialogs restore;
    TGLabelPanel panel;
    panel.resize(400, 300);
    SurfaceDialogs::runner() = [](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("LabelText"));
        if (edit) edit->setText(QStringLiteral("Members"));
        return true;
    };
    dragTool(panel, TLPanelState::psLabel, QRect(10, 10, 3, 3));
    const auto* typed = dynamic_cast<const TGPLabel*>(panel.objects().back());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(QStringLiteral("Members"), typed->caption());

    SurfaceDialogs::runner() = [](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("LabelText"));
        if (edit) edit->setText(QStringLiteral("never kept"));
        return false;
    };
    dragTool(panel, TLPanelState::psLabel, QRect(10, 60, 3, 3));
    const auto* cancelled = dynamic_cast<const TGPLabel*>(panel.objects().back());
    ASSERT_NE(nullptr, cancelled);
    EXPECT_EQ(QStringLiteral("<text>"), cancelled->caption());
}
