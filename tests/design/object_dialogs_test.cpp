// The dialogs that need more than one control: 3D effects shown live on a
// sample, the symbol grid with its font, the picture browser; and Cancel on
// every dialog an object's menu opens leaves the layout byte for byte as it
// was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "core/messages.h"
#include "design/color_list.h"
#include "design/effects_dialog.h"
#include "design/image_browser.h"
#include "design/label_panel.h"
#include "design/surface_dialogs.h"
#include "design/symbol_dialog.h"
#include "layout/graphic_control.h"
#include "layout/object_menu.h"
#include "layout/record_source.h"
#include "layout/single_labels.h"

using namespace vm;

namespace {

QImage drawn(QWidget& widget) {
    return widget.grab().toImage();
}

}  // namespace

TEST(ObjectDialogs, ThreeDEffectsShowOnTheSampleAtOnceAndComeBackOnOk) {
    Text3DEffects start;
    start.font.name = QStringLiteral("DejaVu Sans");
    start.font.setPointSize(24);
    start.colorShadow = 0x808080;
    start.colorHighlight = 0x123456;  // no standard colour
    TGFont3DEffects dialog(start);
    dialog.resize(500, 400);
    auto* sample = dialog.findChild<LabelSample*>(QStringLiteral("Sample"));
    ASSERT_NE(nullptr, sample);
    EXPECT_EQ(QStringLiteral("Sample"), sample->label().caption());
    EXPECT_EQ(0x123456, dialog.findChild<ColorList*>(QStringLiteral("HighlightColor"))->color());
    const QImage before = drawn(*sample);

    dialog.findChild<QComboBox*>(QStringLiteral("ShadowDirection"))->setCurrentIndex(3);
    dialog.findChild<QComboBox*>(QStringLiteral("ShadowDepth"))->setCurrentIndex(4);
    auto* fontColor = dialog.findChild<ColorList*>(QStringLiteral("FontColor"));
    fontColor->setCurrentIndex(fontColor->findText(QStringLiteral("Red")));
    EXPECT_NE(before, drawn(*sample));
    const Text3DEffects shown = sample->label().effects();
    EXPECT_EQ(3, shown.directionShadow);
    EXPECT_EQ(4, shown.depthShadow);
    EXPECT_EQ(0x0000FF, shown.font.color);

    const Text3DEffects got = dialog.effects();
    EXPECT_EQ(3, got.directionShadow);
    EXPECT_EQ(4, got.depthShadow);
    EXPECT_EQ(0x808080, got.colorShadow);
    EXPECT_EQ(0x123456, got.colorHighlight);
    EXPECT_EQ(0x0000FF, got.font.color);
    EXPECT_EQ(start.font.name, got.font.name);
    EXPECT_EQ(24, got.font.pointSize());
}

TEST(ObjectDialogs, SymbolGridColumnsFollowTheListFontSize) {
    const std::pair<int, int> bands[] = {{5, 1},   {6, 14}, {10, 14}, {11, 10}, {20, 10},
                                         {21, 8},  {30, 8}, {31, 6},  {40, 6},  {41, 4},
                                         {50, 4},  {51, 3}, {60, 3},  {61, 2},  {72, 2},
                                         {73, 1}};
    for (const auto& [points, columns] : bands) {
        EXPECT_EQ(columns, TGetSymbol::columnsForPointSize(points)) << points;
    }
    LayoutFont font;
    font.name = QStringLiteral("Wingdings");
    font.setPointSize(12);
    EXPECT_EQ(QStringLiteral("Wingdings, 12pt "), TGetSymbol::fontCaption(font));
    font.bold = true;
    EXPECT_EQ(QStringLiteral("Wingdings, 12pt Bold "), TGetSymbol::fontCaption(font));
    font.italic = true;  // italic replaces bold
    EXPECT_EQ(QStringLiteral("Wingdings, 12pt Italic "), TGetSymbol::fontCaption(font));
}

TEST(ObjectDialogs, SymbolFontButtonChangesTheCharacterFontButNotTheGridSize) {
    LayoutFont wingdings;
    wingdings.name = QStringLiteral("Wingdings");
    wingdings.setPointSize(36);
    LayoutFont chosen;
    chosen.name = QStringLiteral("DejaVu Sans");
    chosen.setPointSize(48);
    chosen.bold = true;
    int asked = 0;
    TGetSymbol dialog({wingdings, 'J' - 32}, [&](const LayoutFont& offered) {
        ++asked;
        EXPECT_EQ(wingdings, offered);
        return std::optional(chosen);
    });
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("SymbolList"));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(224, list->count());
    EXPECT_EQ('J' - 32, dialog.choice().index);
    const int gridPixels = list->font().pixelSize();
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Fontbutton"));
    EXPECT_EQ(QStringLiteral("Wingdings, 36pt "), button->text());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(QStringLiteral("DejaVu Sans, 48pt Bold "), button->text());
    EXPECT_EQ(gridPixels, list->font().pixelSize());
    EXPECT_TRUE(list->font().bold());
    list->setCurrentRow('A' - 32);
    EXPECT_EQ(QStringLiteral("A"), list->item(list->currentRow())->text());
    const SymbolChoice got = dialog.choice();
    EXPECT_EQ(chosen, got.font);
    EXPECT_EQ('A' - 32, got.index);
}

TEST(ObjectDialogs, ImageBrowserListsPicturesPreviewsThemAndReportsABrokenOne) {
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("good.bmp")), "BMP"));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("UPPER.BMP")), "BMP"));
    for (const char* name : {"broken.wmf", "notes.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    TGImageBrowser browser({QString(), true, false});
    browser.resize(600, 400);
    browser.show();
    browser.openDirectory(dir.path());
    auto* files = browser.findChild<QListWidget*>(QStringLiteral("FileList"));
    auto* folders = browser.findChild<QListWidget*>(QStringLiteral("DirectoryList"));
    QStringList listed;
    for (int i = 0; i < files->count(); ++i) listed << files->item(i)->text();
    EXPECT_EQ((QStringList{"broken.wmf", "good.bmp", "UPPER.BMP"}), listed);
    EXPECT_EQ(1, folders->findItems(QStringLiteral("sub"), Qt::MatchExactly).size());

    auto* preview = browser.findChild<PicturePreview*>(QStringLiteral("Preview"));
    auto* panel = browser.findChild<QWidget*>(QStringLiteral("PreviewPanel"));
    auto* stretch = browser.findChild<QCheckBox*>(QStringLiteral("Stretch"));
    auto* autoSize = browser.findChild<QCheckBox*>(QStringLiteral("AutoSize"));
    files->setCurrentRow(1);
    EXPECT_FALSE(preview->picture().isEmpty());
    EXPECT_EQ(panel->rect(), preview->geometry());
    autoSize->setChecked(true);
    EXPECT_FALSE(stretch->isChecked());
    EXPECT_EQ(QSize(40, 30), preview->size());
    autoSize->setChecked(false);
    EXPECT_EQ(panel->size() - QSize(10, 10), preview->size());
    stretch->setChecked(true);
    autoSize->setChecked(true);
    EXPECT_FALSE(stretch->isChecked());

    MessageScript script;
    files->setCurrentRow(0);
    EXPECT_EQ((QStringList{"Error loading file!"}), script.texts());
    EXPECT_TRUE(preview->picture().isEmpty());
    files->setCurrentRow(2);
    const ImageChoice got = browser.choice();
    EXPECT_EQ(QDir(dir.path()).canonicalPath() + QStringLiteral("/UPPER.BMP"), got.fileName);
    EXPECT_TRUE(got.autoSize);
    EXPECT_FALSE(got.stretch);

    folders->setCurrentItem(folders->findItems(QStringLiteral("sub"), Qt::MatchExactly).front());
    emit folders->itemActivated(folders->currentItem());
    EXPECT_TRUE(browser.directory().path().endsWith(QStringLiteral("/sub")));
    EXPECT_EQ(0, files->count());
}

namespace {

// Changes every value a dialog shows, as a user trying things out would.
void changeEverything(QDialog& dialog) {
    if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
        fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 31, QFont::Bold, true));
        return;
    }
    if (auto* colours = qobject_cast<QColorDialog*>(&dialog)) {
        colours->setCurrentColor(QColor(10, 200, 30));
        return;
    }
    for (auto* edit : dialog.findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(edit->parent()) && !qobject_cast<QSpinBox*>(edit->parent())) {
            edit->setText(QStringLiteral("changed"));
        }
    }
    for (auto* memo : dialog.findChildren<QPlainTextEdit*>()) {
        memo->setPlainText(QStringLiteral("changed\nlines"));
    }
    for (auto* spin : dialog.findChildren<QSpinBox*>()) {
        spin->setValue(spin->value() < spin->maximum() ? spin->value() + 1 : spin->value() - 1);
    }
    for (auto* list : dialog.findChildren<QComboBox*>()) {
        if (list->objectName() != QStringLiteral("DriveList")) {
            list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        }
    }
    for (auto* box : dialog.findChildren<QCheckBox*>()) box->setChecked(!box->isChecked());
    for (auto* radio : dialog.findChildren<QRadioButton*>()) {
        if (!radio->isChecked()) {
            radio->setChecked(true);
            break;
        }
    }
    for (auto* list : dialog.findChildren<QListWidget*>()) {
        if (list->objectName() == QStringLiteral("SymbolList") ||
            list->objectName() == QStringLiteral("ListOfFields")) {
            if (list->count() > 0) list->setCurrentRow((list->currentRow() + 1) % list->count());
        }
    }
    if (auto* font = dialog.findChild<QPushButton*>(QStringLiteral("Fontbutton"))) font->click();
}

void triggerDialogEntries(const ObjectMenu& menu) {
    static const std::set<QString> opensADialog = {
        "Text",           "Font",          "3D Effects",     "Background Color", "Field",
        "Memo Field",     "Counter Settings", "Symbol Selector", "Address Layout",
        "Load Image From Disk", "Line Color", "Color", "Properties..."};
    for (QAction* action : menu.actions()) {
        if (ObjectMenu* sub = menu.subMenu(action)) {
            triggerDialogEntries(*sub);
        } else if (opensADialog.count(action->text())) {
            action->trigger();
        }
    }
}

QByteArray saved(TGLabelPanel& panel, const QString& path) {
    EXPECT_TRUE(panel.saveToFile(path).ok);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each object kind once; every dialog its menu opens is changed throughout and
// then cancelled (dialogs opened from a dialog say Ok, so the outer one really
// holds changes). The layout must not change by a byte; with Ok it must.
TEST(ObjectDialogs, CancelOnEveryObjectDialogLeavesTheLayoutAsItWas) {
    const SurfaceDialogs::Runner restore = SurfaceDialogs::runner();
    SurfaceDialogs::runner() = [](QDialog&) { return false; };
    QTemporaryDir dir;
    TGLabelPanel panel;
    panel.resize(800, 1200);
    const MemoryRecord record = MemoryRecord::addressRecord();
    panel.setRecords(&record);
    int row = 0;
    for (int tool = int(TLPanelState::psLabel); tool <= int(TLPanelState::psIMBarCode); ++tool) {
        // The FIM is an envelope's alone.
        if (TLPanelState(tool) == TLPanelState::psFIMBarCode) continue;
        panel.setPanelState(TLPanelState(tool));
        const QPoint at(20, 10 + 90 * row++);
        QTest::mousePress(&panel, Qt::LeftButton, {}, at);
        QTest::mouseMove(&panel, at + QPoint(60, 20));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, at + QPoint(60, 20));
    }
    panel.setPanelState(TLPanelState::psPointing);
    ASSERT_EQ(14u, panel.objects().size());
    const QByteArray before = saved(panel, dir.filePath(QStringLiteral("before.lbl")));

    std::set<QString> opened;
    for (const bool ok : {false, true}) {
        int depth = 0;
        SurfaceDialogs::runner() = [&](QDialog& dialog) {
            opened.insert(QLatin1String(dialog.metaObject()->className()));
            ++depth;
            changeEverything(dialog);
            --depth;
            return depth > 0 || ok;
        };
        for (TGGraphicControl* object : panel.objects()) {
            object->buildObjectMenu();
            triggerDialogEntries(*object->objectMenu());
        }
        const QByteArray after = saved(panel, dir.filePath(QStringLiteral("after.lbl")));
        if (ok) {
            EXPECT_NE(before, after);
        } else {
            EXPECT_EQ(before, after);
        }
    }
    SurfaceDialogs::runner() = restore;
    const QStringList expected = {"QColorDialog",          "QFontDialog",
                                  "vm::TAddressLayout",    "vm::TFieldSelectionBox",
                                  "vm::TGFont3DEffects",   "vm::TGIMBarCodeDialog",
                                  "vm::TGImageBrowser",    "vm::TGetCounter",
                                  "vm::TGetLabelText",     "vm::TGetSymbol",
                                  "vm::TMultiLineTextEditor"};
    EXPECT_EQ(expected.join(' ').toStdString(),
              QStringList(opened.begin(), opened.end()).join(' ').toStdString());
}

// The surface menu's Font: the font dialog starts from the surface's font;
// on Ok each selected object takes the chosen font, on Cancel none does.
TEST(ObjectDialogs, SurfaceFontEntryGivesTheSelectionTheChosenFont) {
    const SurfaceDialogs::Runner restore = SurfaceDialogs::runner();
    TGLabelPanel panel;
    panel.resize(400, 300);
    LayoutFont surface;
    surface.name = QStringLiteral("DejaVu Sans");
    surface.setPointSize(14);
    panel.setSurfaceFont(surface);
    auto* first = static_cast<TGPLabel*>(panel.addObject(std::make_unique<TGPLabel>(), {10, 10, 80, 20}));
    auto* second = static_cast<TGPLabel*>(panel.addObject(std::make_unique<TGPLabel>(), {10, 60, 80, 20}));
    auto* apart = static_cast<TGPLabel*>(panel.addObject(std::make_unique<TGPLabel>(), {10, 120, 80, 20}));
    const LayoutFont untouched = apart->font();
    panel.selectAll();
    panel.deselect(*apart);

    QString offered;
    for (const bool ok : {false, true}) {
        SurfaceDialogs::runner() = [&](QDialog& dialog) {
            auto& fonts = dynamic_cast<QFontDialog&>(dialog);
            offered = fonts.currentFont().family();
            QFont chosen(QStringLiteral("DejaVu Serif"));
            chosen.setPointSize(20);
            chosen.setItalic(true);
            fonts.setCurrentFont(chosen);
            return ok;
        };
        std::unique_ptr<ObjectMenu> menu = panel.surfaceMenu();
        menu->find(QStringLiteral("Font"))->trigger();
        EXPECT_EQ(surface.toQFont().family(), offered);
        EXPECT_EQ(ok, first->font().italic);
        EXPECT_EQ(ok, second->font().italic);
    }
    EXPECT_EQ(20, first->font().pointSize());
    EXPECT_EQ(QFont(QStringLiteral("DejaVu Serif")).family(), second->font().name);
    EXPECT_EQ(untouched, apart->font());
    SurfaceDialogs::runner() = restore;
}
