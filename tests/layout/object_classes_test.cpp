#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "layout/address_label.h"
#include "layout/graphic_control.h"
#include "layout/layout_units.h"
#include "layout/line_shape.h"
#include "layout/object_registry.h"
#include "layout/single_labels.h"
#include "test_host.h"

namespace vm {
namespace {

const QStringList kOwnClasses = {
    "TGPLabel",         "TGPDLabel",         "TGCounterLabel",
    "TGSymbolLabel",    "TGDateTimeLabel",   "TGPageNumberLabel",
    "TGMultiLineLabel", "TGDMultiLineLabel", "TGDMultiLineAddressLabel",
    "TGLabelShapes",    "Trpshapes",         "TGLineShape",
    "TGImage"};

class EveryClass : public ::testing::TestWithParam<QString> {};

TEST_P(EveryClass, IsCreatedByNameUnderThatName) {
    auto object = layoutObjectRegistry().create(GetParam());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->className(), GetParam());
}

// A filer relies on three things: the common properties come first in their
// order, every getter answers a value of the declared kind, and a new object
// holds each declared default.
TEST_P(EveryClass, DescribesItsPropertiesBaseFirstWithTheirDefaults) {
    auto object = layoutObjectRegistry().create(GetParam());
    const PropertyList& list = object->properties();
    const QStringList common = {"Tag",    "Left", "Top",    "Width",       "Height",
                                "Cursor", "Hint", "Locked", "Unselectable"};
    ASSERT_GT(list.size(), std::size_t(common.size()));
    for (int i = 0; i < common.size(); ++i) EXPECT_EQ(list[i].name, common[i]);
    QStringList seen;
    for (const PropertyDescription& p : list) {
        EXPECT_FALSE(seen.contains(p.name)) << "twice: " << p.name.toStdString();
        seen << p.name;
        const QVariant value = p.get(*object);
        if (p.rule == StoreRule::WhenNotDefault) {
            EXPECT_EQ(value, p.defaultValue) << p.name.toStdString();
        }
        if (p.kind == PropertyKind::Enumeration) {
            EXPECT_TRUE(p.identifiers.contains(value.toString())) << p.name.toStdString();
        }
    }
}

// Writing each property's value back through its setter changes nothing.
TEST_P(EveryClass, SettersAcceptWhatGettersAnswer) {
    auto object = layoutObjectRegistry().create(GetParam());
    object->setBounds(10, 20, 150, 40);
    for (const PropertyDescription& p : object->properties()) {
        const QVariant before = p.get(*object);
        p.set(*object, before);
        EXPECT_EQ(p.get(*object), before) << p.name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, EveryClass,
                         ::testing::ValuesIn(kOwnClasses.begin(), kOwnClasses.end()),
                         [](const auto& info) { return info.param.toStdString(); });

// The barcodes, which keep the size of their code whatever they are given.
INSTANTIATE_TEST_SUITE_P(Barcodes, EveryClass,
                         ::testing::Values("TGPostNetBarCode", "TGFIMBarCode", "TGIMBarCode"),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(ObjectRegistry, UnknownClassGivesNothingAndSubsetsKeepOnlyTheirKinds) {
    EXPECT_EQ(layoutObjectRegistry().create("TGNoSuchThing"), nullptr);
    const ObjectRegistry label = layoutObjectRegistry().subset({"TGPLabel", "TGImage"});
    EXPECT_EQ(label.classNames(), QStringList({"TGPLabel", "TGImage"}));
    EXPECT_FALSE(label.contains("Trpshapes"));
}

TEST(Properties, SettersRefuseValuesOfTheWrongKind) {
    TGPLabel label;
    const PropertyList& list = label.properties();
    EXPECT_THROW(findProperty(list, "Alignment")->set(label, QString("taSideways")), PropertyError);
    EXPECT_THROW(findProperty(list, "Left")->set(label, QString("ten")), PropertyError);
    EXPECT_THROW(findProperty(list, "Transparent")->set(label, 1), PropertyError);
    EXPECT_THROW(findProperty(list, "Font.Style")->set(label, QStringList{"fsWavy"}),
                 PropertyError);
    findProperty(list, "Alignment")->set(label, QString("taCenter"));
    EXPECT_EQ(label.alignment(), TAlignment::taCenter);
}

TEST(Properties, FontHeightCarriesThePointSize) {
    TGPLabel label;
    const PropertyDescription* height = findProperty(label.properties(), "Font.Height");
    EXPECT_EQ(height->get(label).toInt(), -13);  // 10 points at 96 pixels per inch
    height->set(label, -32);
    EXPECT_EQ(label.font().pointSize(), 24);
}

// Drawn in the whole points nearest the character height; a positive height
// is the cell, so the drawn font's cell, not its em, takes that height.
TEST(Properties, FontHeightsAreDrawnAsTheyMean) {
    LayoutFont font;
    font.setHeight(-14);
    EXPECT_EQ(font.pointSize(), 11);  // 10.5 points
    EXPECT_EQ(font.height(), -14);
    font.setHeight(40);
    const QFontMetricsF metrics(font.toQFont(), const_cast<QPaintDevice*>(layoutMeasureDevice()));
    EXPECT_NEAR(metrics.ascent() + metrics.descent(), 40.0, 1.5);
    EXPECT_EQ(font.height(), 40);
}

TEST(Properties, SettingTheStartingNumberRestartsTheCounter) {
    TGCounterLabel counter;
    counter.nextRecord();
    findProperty(counter.properties(), "Startingnumber")->set(counter, 1000);
    EXPECT_EQ(counter.currentValue(), 1000);
}

// -- Common menu ----------------------------------------------------------------

TEST(ObjectMenu, CommonEntriesInOrderThenTheKindsOwn) {
    TGPLabel label;
    label.buildObjectMenu();
    EXPECT_EQ(label.objectMenu()->captions(), QStringList({"Bring To Front",
                                                           "Send To Back",
                                                           "Cut",
                                                           "Copy",
                                                           "Delete",
                                                           "Clone",
                                                           "-",
                                                           "Locked",
                                                           "Unselectable",
                                                           "-",
                                                           "Center Vertically",
                                                           "Center Horizontally",
                                                           "-",
                                                           "Font",
                                                           "3D Effects",
                                                           "Alignment",
                                                           "Background Color",
                                                           "Transparent",
                                                           "-",
                                                           "Text",
                                                           "-",
                                                           "Rotation"}));
}

TEST(ObjectMenu, EntriesActOnTheObjectAndTickItsState) {
    test::TestHost host;
    host.size = {300, 200};
    TGPLabel label;
    label.setHost(&host);
    label.setBounds(5, 5, 142, 33);
    label.buildObjectMenu();
    ObjectMenu& menu = *label.objectMenu();

    menu.find("Locked")->trigger();
    EXPECT_TRUE(label.locked());
    menu.find("Center Horizontally")->trigger();
    EXPECT_EQ(label.left(), 150 - 71);
    menu.find("Center Vertically")->trigger();
    EXPECT_EQ(label.top(), 100 - 16);
    menu.find("Rotation/180 Degrees")->trigger();
    EXPECT_EQ(label.angle(), 180);

    host.answers.color = 0x0000FF;
    menu.find("Background Color")->trigger();
    EXPECT_EQ(label.backColor(), 0x0000FF);
    EXPECT_FALSE(label.transparent());

    label.menuOpening();
    EXPECT_TRUE(menu.find("Locked")->isChecked());
    EXPECT_FALSE(menu.find("Transparent")->isChecked());
    EXPECT_TRUE(menu.find("Rotation/180 Degrees")->isChecked());
    EXPECT_FALSE(menu.find("Rotation/No Rotation")->isChecked());
    EXPECT_TRUE(menu.find("Alignment/Left")->isChecked());
    EXPECT_GT(host.changes, 3);
}

TEST(ObjectMenu, UnselectableLeavesTheSelection) {
    test::TestHost host;
    TGPLabel label;
    label.setHost(&host);
    label.buildObjectMenu();
    label.objectMenu()->find("Unselectable")->trigger();
    EXPECT_TRUE(label.unselectable());
    EXPECT_EQ(host.deselected, 1);
}

// Marks at the corners of the box grown by 2 pixels; on the sides too when the
// object is selected alone, and grey when several are selected.
TEST(SelectionMarks, CornersAlwaysSidesOnlyWhenAlone) {
    test::TestHost host;
    host.selected = true;
    TGLineShape line;  // a line with no pen draws nothing but the marks
    line.setHost(&host);
    line.setPen(LayoutPen{.width = 0});
    line.setBounds(20, 20, 40, 30);
    auto draw = [&](int selection) {
        host.selection = selection;
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        line.paintAt(painter);
        return image;
    };
    const QPoint corner(20 - 2, 20 - 2), side(20 + 20, 20 - 2);
    const QImage alone = draw(1);
    EXPECT_EQ(alone.pixelColor(corner), QColor(Qt::black));
    EXPECT_EQ(alone.pixelColor(side), QColor(Qt::black));
    const QImage several = draw(2);
    EXPECT_EQ(several.pixelColor(corner), QColor(128, 128, 128));
    EXPECT_EQ(several.pixelColor(side), QColor(Qt::white));
}

TEST(ObjectMenu, PrintingSendsNoChangeNotification) {
    test::TestHost host;
    host.isPrinting = true;
    TGPLabel label;
    label.setHost(&host);
    label.setBounds(1, 2, 3, 4);
    EXPECT_EQ(host.changes, 0);
}

TEST(ObjectMenu, TextEntryReplacesTheCaptionAndFitsTheBox) {
    test::TestHost host;
    TGPLabel label;
    label.setHost(&host);
    label.buildObjectMenu();
    label.setBounds(0, 0, 20, 20);
    host.answers.text = "A much longer caption than before";
    label.objectMenu()->find("Text")->trigger();
    EXPECT_EQ(label.caption(), "A much longer caption than before");
    EXPECT_GT(label.width(), 150);
}

TEST(ObjectMenu, AddressLayoutDialogSetsTheSwitchesAndRefreshes) {
    test::TestHost host;
    TGDMultiLineAddressLabel label;
    label.setHost(&host);
    label.buildObjectMenu();
    AddressLayoutSettings s;
    s.usePhone = true;
    s.zipOptions = int(TZipFormatOptions::zoBeforeCountry);
    host.answers.address = s;
    label.objectMenu()->find("Address Layout")->trigger();
    EXPECT_TRUE(label.usePhone());
    EXPECT_EQ(label.zipOptions(), TZipFormatOptions::zoBeforeCountry);
    EXPECT_EQ(host.refreshes, 1);
}

}  // namespace
}  // namespace vm
