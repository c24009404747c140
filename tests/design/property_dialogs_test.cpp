// The property dialogs hand back what was edited on Ok, keep to their
// limits, and (the address layout) grey out the ZIP places while no ZIP is
// shown.
#include "design/property_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace vm;

TEST(PropertyDialogs, EditedValuesComeBack) {
    TGetLabelText text(QStringLiteral("old"));
    auto* edit = text.findChild<QLineEdit*>(QStringLiteral("LabelText"));
    ASSERT_NE(nullptr, edit);
    edit->setText(QStringLiteral("Annual meeting"));
    EXPECT_EQ(QStringLiteral("Annual meeting"), text.text());
    EXPECT_EQ(QStringLiteral("Text"), text.windowTitle());
    EXPECT_EQ(40004, text.helpTopic());

    TGetCounter counter({2, 1000, QStringLiteral("No. "), QString(), 3});
    auto* zeros = counter.findChild<QSpinBox*>(QStringLiteral("LeadingZeros"));
    zeros->setValue(12);  // one digit at most
    counter.findChild<QSpinBox*>(QStringLiteral("RepeatFor"))->setValue(5);
    const CounterSettings got = counter.settings();
    EXPECT_EQ(9, got.leadingZeros);
    EXPECT_EQ(5, got.repeatEach);
    EXPECT_EQ(1000, got.startingNumber);
    EXPECT_EQ(QStringLiteral("No. "), got.textBefore);

    TFieldSelectionBox fields({QStringLiteral("Last Name"), QStringLiteral("City")},
                              QStringLiteral("City"));
    EXPECT_EQ(QStringLiteral("City"), fields.chosen());
    fields.findChild<QListWidget*>(QStringLiteral("ListOfFields"))->setCurrentRow(0);
    EXPECT_EQ(QStringLiteral("Last Name"), fields.chosen());
}

TEST(PropertyDialogs, MultiLineTextKeepsTo254Characters) {
    TMultiLineTextEditor editor(LayoutFont{}, {QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ((QStringList{"one", "two"}), editor.lines());
    auto* memo = editor.findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
    memo->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(TMultiLineTextEditor::kMaxCharacters, memo->toPlainText().size());
}

TEST(PropertyDialogs, AddressLayoutGreysTheZipPlacesWithoutAZip) {
    AddressLayoutSettings start;
    start.zipOptions = 2;
    TAddressLayout dialog(start);
    const QList<QRadioButton*> places = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(4, places.size());
    QCheckBox* zip = nullptr;
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == QStringLiteral("&Zip/Postal code")) zip = box;
    }
    ASSERT_NE(nullptr, zip);
    zip->setChecked(false);
    for (QRadioButton* place : places) EXPECT_FALSE(place->isEnabled());
    const AddressLayoutSettings got = dialog.settings();
    EXPECT_FALSE(got.useZip);
    EXPECT_EQ(2, got.zipOptions);  // the place last chosen is kept
    EXPECT_TRUE(got.useName);
    zip->setChecked(true);
    for (QRadioButton* place : places) EXPECT_TRUE(place->isEnabled());
}
